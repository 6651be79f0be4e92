// The generator's wasm travels inside this script, gzipped and in base64
// (kGeneratorWasm, which the site's assembly writes before this file): the
// page then needs no request, which its Content-Security-Policy would
// refuse, and works from a file:// URL. The browser inflates it and compiles
// it as it streams, from a response made here, never fetched.

// The bytes of a base64 text, through the browser's own decoder where it has
// one (Uint8Array.fromBase64, as Debian's Chromium 156 has): on a fresh page
// of that browser it decoded the wasm's text in 0.6 ms, where atob and a loop
// over its characters, not yet compiled, took 19 ms, and Uint8Array.from with
// a mapping function 84 ms. Elsewhere, atob and the loop.
function DecodeBase64(text) {
    if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let at = 0; at < binary.length; ++at) bytes[at] = binary.charCodeAt(at);
    return bytes;
}

function GeneratorWasmStream() {
    return new Blob([DecodeBase64(kGeneratorWasm)]).stream().pipeThrough(new DecompressionStream('gzip'));
}

async function InstantiateGeneratorWasm(imports) {
    const response = new Response(GeneratorWasmStream(), { headers: { 'Content-Type': 'application/wasm' } });
    if (typeof WebAssembly.instantiateStreaming === 'function')
        return WebAssembly.instantiateStreaming(response, imports);
    return WebAssembly.instantiate(await response.arrayBuffer(), imports);
}

// Resolves to the generator's module, its wasm instantiated by
// InstantiateGeneratorWasm; rejects when it cannot be.
function CreateGeneratorModule() {
    return new Promise((resolve, reject) => {
        createBrelvaneModule({
            instantiateWasm(imports, receive) {
                InstantiateGeneratorWasm(imports).then(
                    ({ instance, module }) => receive(instance, module), reject);
                return {};
            },
        }).then(resolve, reject);
    });
}
