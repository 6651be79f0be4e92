// The wasm is inside the script (wasm_loader.js): hiding fetch makes sure that
// loading the generator never makes a request, which the page's
// Content-Security-Policy would refuse.
var fetch;
