// The wasm is inside this script (a data URI): hiding fetch makes the loader
// decode it in place, so that loading the generator never makes a request,
// which the page's Content-Security-Policy would refuse.
var fetch;
