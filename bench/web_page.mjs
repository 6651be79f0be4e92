// The web page's goals, each a figure of this one run: click to output shown
// against brelvane-cli writing the same class to a file (1,000, 10,000 and
// 100,000 members, pair by pair), the page's load until its generator is
// ready, and the size of the generator's wasm and JavaScript gzipped.
// Usage: node bench/web_page.mjs CLI SITE_DIR [ROUNDS]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { CloseBrowser, LaunchBrowser, OpenPage } from '../tests/web/browser.mjs';

const [cli, siteDir, roundsArgument] = process.argv.slice(2);
const rounds = Number(roundsArgument ?? 7);
const pageUrl = pathToFileURL(join(siteDir, 'index.html')).href;

// The declarations of bench_inputs.cpp's realistic shapes.
function RealisticDeclarations(members) {
    const shapes = [['int Count', ';'], ['TStrings *Items', ';'], ['char **Buffer', ''],
        ['unsigned int Size', ';'], ['\tAnsiString  Name', ' ;'], ['TStrings* Lines', ';'],
        ['bool   Enabled', ''], ['  double Ratio', ';  ']];
    let text = '';
    for (let i = 0; i < members; ++i) {
        const [declaration, ending] = shapes[i % shapes.length];
        text += `${declaration}${i}${ending}\r\n`;
    }
    return text;
}

function Median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

// brelvane-cli writing the class to a file, start to exit, in milliseconds.
function TimeCli(declarationsPath, outputPath) {
    const started = process.hrtime.bigint();
    const run = spawnSync(cli, ['--class', 'TSample', '-o', outputPath, declarationsPath]);
    const elapsed = Number(process.hrtime.bigint() - started) / 1e6;
    if (run.status !== 0) throw new Error(`brelvane-cli: ${run.stderr}`);
    return elapsed;
}

// One press of the generate button by the mouse: to the first frame drawn
// after the output view shows the class, and to the frame after the
// declarations box has laid out the cleaned declarations.
async function TimeClick(page, declarations) {
    await page.evaluate((text) => {
        Form1.Memo1.value = text;
        Form1.clickToShown = null;
    }, declarations);
    await page.click('#Button1');
    await page.waitForFunction(() => Form1.clickToShown !== null, { timeout: 120000 });
    return page.evaluate(async () => {
        Form1.Memo1.scrollHeight;
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
        return [Form1.clickToShown, performance.now() - Form1.clickedAt];
    });
}

const files = mkdtempSync(join(tmpdir(), 'brelvane-web-bench-'));
const browser = await LaunchBrowser();
const rows = [];
try {
    const page = await OpenPage(browser);
    await page.type('#Edit1', 'TSample');
    for (const members of [1000, 10000, 100000]) {
        const declarations = RealisticDeclarations(members);
        const declarationsPath = join(files, `declarations-${members}.txt`);
        writeFileSync(declarationsPath, declarations);
        const ratios = [];
        const clicks = [];
        const cliRuns = [];
        const declarationsShown = [];
        let firstClick = 0;
        // A first pair warms both up: the first run of a size also grows the
        // generator's memory.
        for (let round = 0; round <= rounds; ++round) {
            const [click, boxes] = await TimeClick(page, declarations);
            const cliRun = TimeCli(declarationsPath, join(files, 'output.h'));
            if (round === 0) {
                firstClick = click;
                continue;
            }
            clicks.push(click);
            cliRuns.push(cliRun);
            declarationsShown.push(boxes);
            ratios.push(click / cliRun);
        }
        const lines = await page.evaluate(() => Form1.generator.lineCount);
        const size = members.toLocaleString('en');
        rows.push([`page: click to output shown / brelvane-cli -o FILE, ${size} members (${Median(clicks).toFixed(1)} ms / ${Median(cliRuns).toFixed(1)} ms, ${lines.toLocaleString('en')} lines; first run ${firstClick.toFixed(0)} ms)`,
            Median(ratios), '<= 3']);
        rows.push([`page: click to declarations box laid out, ms, ${size} members`, Median(declarationsShown), '']);
    }
    await page.close();

    // Beside each load, the baseline: a page whose one script notes the time.
    const blankUrl = pathToFileURL(join(files, 'blank.html')).href;
    writeFileSync(join(files, 'blank.html'),
        '<!DOCTYPE html><title>blank</title><script>window.ranAt = performance.now();</script>');
    const loads = [];
    const scriptStarts = [];
    const controlsPlaced = [];
    const blankLoads = [];
    for (let round = 0; round <= rounds; ++round) {
        const fresh = await OpenPage(browser, pageUrl);
        const [startedAt, placedAt, readyAt] =
            await fresh.evaluate(() => [Form1.scriptStartedAt, Form1.controlsReadyAt, Form1.readyAt]);
        await fresh.close();
        const blank = await browser.newPage();
        await blank.goto(blankUrl);
        const ranAt = await blank.evaluate(() => window.ranAt);
        await blank.close();
        if (round === 0) continue;
        loads.push(readyAt);
        scriptStarts.push(startedAt);
        controlsPlaced.push(placedAt);
        blankLoads.push(ranAt);
    }
    // Where the load goes: the page's script starts (the browser's work and
    // the parsing of the page before it), its controls are placed (the
    // generator's JavaScript, the wasm's text decoded and handed to the
    // browser, the layout), then the wasm is inflated, compiled and started.
    rows.push([`page: load to generator ready, ms (min ${Math.min(...loads).toFixed(0)}, max ${Math.max(...loads).toFixed(0)}; the page's script starts at ${Median(scriptStarts).toFixed(0)} ms and has placed the controls at ${Median(controlsPlaced).toFixed(0)} ms; a blank page's one script runs at ${Median(blankLoads).toFixed(0)} ms)`, Median(loads), '< 300']);
} finally {
    await CloseBrowser(browser);
    rmSync(files, { recursive: true, force: true });
}
const moduleBytes = readFileSync(join(siteDir, 'brelvane.mjs'));
const pageBytes = readFileSync(join(siteDir, 'index.html'));
rows.push([`brelvane.mjs (wasm + JavaScript), KB gzipped (-9; ${(moduleBytes.length / 1024).toFixed(0)} KB plain; the whole page: ${(gzipSync(pageBytes, { level: 9 }).length / 1024).toFixed(1)} KB)`,
    gzipSync(moduleBytes, { level: 9 }).length / 1024, '< 150']);

for (const [measure, value, target] of rows)
    console.log(`| ${measure} | ${value.toFixed(2)} | ${target} |`);
