// Writes the static site: brelvane.mjs (the generator as a JavaScript module,
// its wasm inside) and index.html (the page, every script and style inside it, under a
// Content-Security-Policy that allows those alone and no request).
// Usage: node assemble_site.mjs GENERATOR_JS SOURCE_DIR SITE_DIR
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const [generatorPath, sourceDir, siteDir] = process.argv.slice(2);
const read = (path) => readFileSync(path, 'utf8');
// The wasm, gzipped and in base64, for wasm_loader.js.
const wasm = gzipSync(readFileSync(generatorPath.replace(/\.js$/, '.wasm')), { level: 9 });
const generator = `${read(generatorPath)}\nconst kGeneratorWasm = '${wasm.toString('base64')}';\n` +
    read(join(sourceDir, 'wasm_loader.js'));
const api = read(join(sourceDir, 'generator_api.js'));
const pageScripts = ['line_view.js', 'error_box.js', 'style_file.js', 'page.js'].map((name) => read(join(sourceDir, 'page', name)));

const module = `${generator}\n${api}\nexport { generate, createGenerator };\n`;
const script = `(() => {\n'use strict';\nconst scriptStartedAt = performance.now();\n${generator}\n${api}\n${pageScripts.join('\n')}\n})();\n`;
const style = read(join(sourceDir, 'page', 'page.css'));
for (const [name, text] of [['script', script], ['style', style]]) {
    if (text.toLowerCase().includes(`</${name}`)) throw new Error(`the inline ${name} holds </${name}`);
}

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
    "default-src 'none'",
    `script-src ${hash(script)} 'wasm-unsafe-eval'`,
    `style-src ${hash(style)}`,
    "img-src 'none'",
    "connect-src 'none'",
    "form-action 'none'",
    "base-uri 'none'",
].join('; ');

const page = read(join(sourceDir, 'page', 'index.html'))
    .replace('{{CSP}}', () => policy)
    .replace('{{STYLE}}', () => style)
    .replace('{{SCRIPT}}', () => script);
mkdirSync(siteDir, { recursive: true });
writeFileSync(join(siteDir, 'brelvane.mjs'), module);
writeFileSync(join(siteDir, 'index.html'), page);
