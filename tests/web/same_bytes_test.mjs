// The page's texts are brelvane-cli's, byte for byte: random class names and
// declarations (spaces, tabs, stars, semicolons, every kind of line break,
// letters outside ASCII, lines that fail), in the window's two styles and the
// Qt preset, in both line breaks, typed into the page's boxes and generated with its button, against
// brelvane-cli on the same input. BRELVANE_WEB_SEED replays a run's cases.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { CloseBrowser, LaunchBrowser, OpenPage, RunCli } from './browser.mjs';

const kCases = 1000;
const kBatch = 25;
const kParallelRuns = 8;
const seed = Number(process.env.BRELVANE_WEB_SEED ?? Date.now() % 1000000);

// A small generator of the same numbers for the same seed.
function Random(start) {
    let state = start >>> 0;
    return (count) => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return (((t ^ (t >>> 14)) >>> 0) % count);
    };
}

const kNamePieces = ['T', 'Sample', 'x', '_', '9', ' ', 'é', 'Ü', '€', '😀', 'Class', '-'];
const kDeclarationPieces = ['int', 'TStrings', 'AnsiString', 'char', ' ', ' ', '  ', '   ', '\t', '*',
    '* ', ' *', ';', ';;', 'Count', 'Items', 'Nom', 'é', '😀', 'x', '_', 'unsigned long'];
const kLineBreaks = ['\r\n', '\n', '\r'];

function RandomCase(random) {
    const pick = (list) => list[random(list.length)];
    const className = Array.from({ length: random(6) }, () => pick(kNamePieces)).join('');
    const lines = Array.from({ length: random(8) }, () =>
        Array.from({ length: random(7) }, () => pick(kDeclarationPieces)).join(''));
    let declarations = '';
    lines.forEach((line, i) => {
        declarations += line;
        if (i + 1 < lines.length || random(2) === 0) declarations += pick(kLineBreaks);
    });
    return { className, declarations, style: pick(['builder', 'standard', 'qt']), lineBreak: pick(['crlf', 'lf']) };
}

// Types each case into the page and presses the generate button; the texts
// come back as the copy and download buttons take them.
async function RunCasesInPage(cases) {
    const base64 = (bytes) => {
        let binary = '';
        for (let at = 0; at < bytes.length; at += 0x8000)
            binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
        return btoa(binary);
    };
    const box = document.getElementById('ErrorBox');
    const shown = [];
    for (const { className, declarations, style, lineBreak } of cases) {
        Form1.Edit1.value = className;
        Form1.Memo1.value = declarations;
        Form1.ChooseStyle(style);
        document.querySelector(`input[name="LineBreak"][value="${lineBreak}"]`).checked = true;
        const runShown = new Promise((resolve) =>
            document.addEventListener('brelvane-shown', resolve, { once: true }));
        Form1.Button1.click();
        await runShown;
        const error = box.open ? document.getElementById('ErrorBoxText').textContent : null;
        if (box.open) box.close();
        shown.push({
            error,
            failedMemberLine: Form1.lastRun.failedMemberLine,
            output: base64(Form1.TextBytes('Memo2')),
            cleaned: base64(Form1.TextBytes('Memo1')),
        });
    }
    return shown;
}

async function InPool(tasks, limit) {
    const results = new Array(tasks.length);
    let next = 0;
    await Promise.all(Array.from({ length: limit }, async () => {
        while (next < tasks.length) {
            const at = next++;
            results[at] = await tasks[at]();
        }
    }));
    return results;
}

let browser;
before(async () => { browser = await LaunchBrowser(); });
after(async () => { await CloseBrowser(browser); });

test(`${kCases} random cases give brelvane-cli's bytes (seed ${seed})`, async () => {
    const page = await OpenPage(browser);
    const random = Random(seed);
    const cases = Array.from({ length: kCases }, () => RandomCase(random));
    // brelvane-cli runs on every case while the page runs them.
    const expected = InPool(cases.map((c) => async () => {
        const options = [`--class=${c.className}`, `--style=${c.style}`, `--eol=${c.lineBreak}`];
        return [await RunCli(options, c.declarations), await RunCli([...options, '--cleaned'], c.declarations)];
    }), kParallelRuns);
    const shown = [];
    for (let first = 0; first < kCases; first += kBatch)
        shown.push(...await page.evaluate(RunCasesInPage, cases.slice(first, first + kBatch)));
    const cli = await expected;
    let failures = 0;
    cases.forEach((c, i) => {
        const [run, cleaned] = cli[i];
        const where = `case ${i} (seed ${seed}): ${JSON.stringify(c)}`;
        if (run.code === 1) {
            failures += 1;
            assert.equal(shown[i].error, "Erreur de vérification d'étendue.", where);
            assert.match(run.stderr, new RegExp(`\\(ligne de déclaration ${shown[i].failedMemberLine + 1}\\)`), where);
            assert.equal(cleaned.code, 1, where);
            return;
        }
        assert.equal(run.code, 0, `${where}: ${run.stderr}`);
        assert.equal(shown[i].error, null, where);
        assert.deepEqual(Buffer.from(shown[i].output, 'base64'), run.stdout, `${where}: the class`);
        assert.deepEqual(Buffer.from(shown[i].cleaned, 'base64'), cleaned.stdout, `${where}: the declarations`);
    });
    // Both kinds of run are among the cases.
    assert.ok(failures > 10 && failures < kCases - 100, `${failures} failing runs`);
    assert.deepEqual(page.problems, []);
    await page.close();
});
