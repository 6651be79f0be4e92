// The generator's wasm travels inside this script, gzipped and in base64
// (kGeneratorWasm, which the site's assembly writes before this file): the
// page then needs no request, which its Content-Security-Policy would
// refuse, and works from a file:// URL. The browser inflates it and compiles
// it as it streams, from a response made here, never fetched.

function GeneratorWasmStream() {
    // A plain loop: Uint8Array.from with a mapping function took about
    // 100 ms here on a loaded machine, the loop a few.
    const text = atob(kGeneratorWasm);
    const gzipped = new Uint8Array(text.length);
    for (let at = 0; at < text.length; ++at) gzipped[at] = text.charCodeAt(at);
    return new Blob([gzipped]).stream().pipeThrough(new DecompressionStream('gzip'));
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
