// The page's texts are brelvane-cli's, byte for byte: random class names and
// declarations (spaces, tabs, stars, semicolons, every kind of line break,
// letters outside ASCII, lines that fail), in the window's two styles, the
// Qt preset and random .brelvane texts (some refused), declarations and class
// names that a style reading C++ refuses, in both line breaks,
// typed into the page's boxes and generated with its button, against
// brelvane-cli's run on the same input; where the style puts its definitions
// in a source file, the header and the source of the page's two panes against
// brelvane-cli's --source run, the header on its standard output and the
// source in its --source file: every case through RunCli in one
// process (web_cli_cases), and every kSampleEvery-th case through the
// brelvane-cli program too, which must give the same. BRELVANE_WEB_SEED
// replays a run's cases.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { CloseBrowser, LaunchBrowser, OpenPage, RunCli, RunCliCases } from './browser.mjs';

const kCases = 1000;
const kBatch = 25;
const kSampleEvery = 40;
const kParallelRuns = 4;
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
const kPresets = ['builder', 'standard', 'qt'];

// The lines of a random .brelvane: each key with values that it takes and,
// less often, values that it refuses, and lines that are refused whatever
// their values. The page's box keeps LF alone; opened files with CR LF are
// the page test's.
const kStyleLines = [
    ['BasedOnStyle', ['builder', 'standard', 'qt', 'qt', 'Qt']],
    ['FieldPrefix', ['m_', "''", "'F'", 'é', '_x9', 'a-b', '[a, b]']],
    ['GetterPrefix', ['get', "''", 'Lire', 'Get']],
    ['SetterPrefix', ['set', 'Écrire', "''", '"Set"']],
    ['ParameterPrefix', ['a_', "''", 'p', '{a: b}']],
    ['NameCase', ['AsTyped', 'LowerFirst', 'LowerFirst', 'Upper']],
    ['AccessorAccess', ['public', 'protected', 'private']],
    ['ConstGetters', ['true', 'false', 'true', 'oui']],
    ['ParameterPassing', ['Value', 'ConstReference', 'ConstReference']],
    ['GetterReturn', ['Value', 'ConstReference']],
    ['EqualityGuard', ['true', 'false']],
    ['GetterAttributes', ["'[[nodiscard]]'", "''", "'[[nodiscard]] Q_INVOKABLE'"]],
    ['Noexcept', ['true', 'false', 'peut-être']],
    ['CallingConvention', ["''", '__stdcall', '__fastcall']],
    ['IndentWidth', ['0', '4', '16', '2', '-1']],
    ['SpacesAroundAssignment', ['true', 'false']],
    ['Events', ['None', 'Signal', 'BeforeOnAfter', 'Tous']],
    ['Properties', ['None', 'QProperty', 'QPropertyBindable', 'Published']],
    ['Definitions', ['SourceFile', 'SourceFile', 'AfterClass', 'Inline', 'Source']],
    ['HeaderGuard', ['PragmaOnce', 'Define', 'Define', 'Pragma']],
];
const kOtherStyleLines = ['# commentaire', '', 'FieldPrefx: m_', '- liste', 'Noexcept', '  # retrait'];

function RandomStyleText(random) {
    const pick = (list) => list[random(list.length)];
    const lines = Array.from({ length: 1 + random(5) }, () => {
        if (random(8) === 0) return pick(kOtherStyleLines);
        const [key, values] = pick(kStyleLines);
        return `${key}: ${pick(values)}`;
    });
    return lines.join('\n') + (random(3) === 0 ? '' : '\n');
}

const kCppTypes = ['int', 'QString', 'unsigned long', 'char *', 'double', 'QList<int>', 'TStrings *',
    'std::unique_ptr<QObject>', 'bool'];
const kCppNames = ['Count', 'Items', 'Nom', 'é', 'x', '_m', 'valeur'];
const kCppTails = [';', ' = 1;', '{};', '; // é', ' /* 😀 */;', ';\t'];
// Less often: what a style reading C++ refuses, or names it may refuse.
const kRefusedCppTypes = ['const int', 'static int', 'int &', 'auto'];
const kRefusedCppNames = ['😀', 'class', 'Count'];
const kRefusedCppTails = ['', '[2];', '();', ' = ;'];

// A line of C++ declarations: mostly a type, a name of its own and an end of
// declaration, `counter` numbering the names of a case.
function RandomCppLine(random, counter) {
    const pick = (list, refused) => (random(40) === 0 ? refused[random(refused.length)] : list[random(list.length)]);
    const declarations = Array.from({ length: 1 + random(2) }, () => {
        const name = random(40) === 0 ? pick(kRefusedCppNames, kRefusedCppNames) : `${pick(kCppNames, kCppNames)}${counter.next++}`;
        return `${pick(kCppTypes, kRefusedCppTypes)}${pick([' ', '  ', '\t'], [''])}${name}${pick(kCppTails, kRefusedCppTails)}`;
    });
    return declarations.join(random(2) === 0 ? ' ' : '');
}

function RandomCase(random) {
    const pick = (list) => list[random(list.length)];
    // Three cases in four in lines of C++ declarations, which the styles
    // reading C++ mostly take, and mostly with a class name they take.
    const cpp = random(4) !== 0;
    const className = cpp && random(8) !== 0 ? pick(['TSample', 'TÉté', 'Classe_9'])
        : Array.from({ length: random(6) }, () => pick(kNamePieces)).join('');
    const counter = { next: 1 };
    const lines = Array.from({ length: random(8) }, () => (cpp ? RandomCppLine(random, counter)
        : Array.from({ length: random(7) }, () => pick(kDeclarationPieces)).join('')));
    let declarations = '';
    lines.forEach((line, i) => {
        declarations += line;
        if (i + 1 < lines.length || random(2) === 0) declarations += pick(kLineBreaks);
    });
    const style = random(4) === 0 ? RandomStyleText(random) : pick(kPresets);
    return { className, declarations, style, lineBreak: pick(['crlf', 'lf']) };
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
        const styleError = document.getElementById('StyleError');
        shown.push({
            error,
            styleError: styleError.hidden ? null : styleError.textContent,
            failedMemberLine: Form1.lastRun.failedMemberLine,
            failedMemberColumn: Form1.lastRun.failedMemberColumn,
            output: base64(Form1.TextBytes('Memo2')),
            cleaned: base64(Form1.TextBytes('Memo1')),
            panes: document.getElementById('SourceFiles').hidden ? null : {
                names: [document.getElementById('HeaderName').textContent,
                    document.getElementById('SourceName').textContent],
                header: base64(Form1.TextBytes('Header')),
                source: base64(Form1.TextBytes('Source')),
            },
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

// The file of case `i`'s .brelvane text; brelvane-cli's messages name it
// where the page's name .brelvane.
function StyleFilePath(folder, i) {
    return join(folder, `${i}.brelvane`);
}

// The file of case `i`'s source, which brelvane-cli writes with --source.
function SourcePath(folder, i) {
    return join(folder, `${i}.cpp`);
}

// A message as the error box shows it: with a full stop after a last
// character that comes after "." in the character table.
function BoxText(message) {
    return message !== '' && message.charCodeAt(message.length - 1) > 46 ? `${message}.` : message;
}

// brelvane-cli's message of a declaration refused as C++, and its place.
const kRefusedDeclaration = /^brelvane-cli: (.* \(ligne de déclaration (\d+), colonne (\d+)\))\n$/s;

// The runs of brelvane-cli for each case, in this order.
const kRunsPerCase = 4;

let browser;
before(async () => { browser = await LaunchBrowser(); });
after(async () => { await CloseBrowser(browser); });

test(`${kCases} random cases give brelvane-cli's bytes (seed ${seed})`, async () => {
    const page = await OpenPage(browser);
    const random = Random(seed);
    const cases = Array.from({ length: kCases }, () => RandomCase(random));
    // Each .brelvane text in a file of its own.
    const folder = mkdtempSync(join(tmpdir(), 'brelvane-same-bytes-'));
    try {
        const runs = cases.flatMap((c, i) => {
            let styleOption = `--style=${c.style}`;
            if (!kPresets.includes(c.style)) {
                styleOption = `--style-file=${StyleFilePath(folder, i)}`;
                writeFileSync(StyleFilePath(folder, i), c.style);
            }
            const options = [`--class=${c.className}`, styleOption, `--eol=${c.lineBreak}`];
            // The class as one text, the cleaned declarations, the header
            // and the source apart (--source makes any style put its
            // definitions there), and the style read, which says whether it
            // puts them there itself.
            return [{ args: options, input: c.declarations }, { args: [...options, '--cleaned'], input: c.declarations },
                { args: [...options, `--source=${SourcePath(folder, i)}`], input: c.declarations },
                { args: [styleOption, '--dump-style'], input: '' }];
        });
        // brelvane-cli's run on every case while the page runs them.
        const expected = RunCliCases(runs, { cwd: folder });
        const shown = [];
        for (let first = 0; first < kCases; first += kBatch)
            shown.push(...await page.evaluate(RunCasesInPage, cases.slice(first, first + kBatch)));
        const cli = await expected;
        // The sources that the --source runs wrote, before the program's
        // runs write them again.
        const sources = cases.map((_, i) => (existsSync(SourcePath(folder, i)) ? readFileSync(SourcePath(folder, i)) : null));
        // The program itself gives what its run gave, on a sample of the runs,
        // and writes the same sources.
        const sample = runs.filter((_, i) => Math.floor(i / kRunsPerCase) % kSampleEvery === 0);
        const programRuns = await InPool(sample.map((run) => () => RunCli(run.args, run.input, { cwd: folder })),
            kParallelRuns);
        sample.forEach((run, i) => assert.deepEqual(programRuns[i], cli[runs.indexOf(run)], JSON.stringify(run)));
        for (let i = 0; i < kCases; i += kSampleEvery) {
            const written = existsSync(SourcePath(folder, i)) ? readFileSync(SourcePath(folder, i)) : null;
            assert.deepEqual(written, sources[i], `the source of case ${i}`);
        }

        let failures = 0;
        let refusedStyles = 0;
        let refusedDeclarations = 0;
        let refusedClassNames = 0;
        let twoTexts = 0;
        cases.forEach((c, i) => {
            const [run, cleaned, split, dumped] = cli.slice(kRunsPerCase * i, kRunsPerCase * (i + 1));
            const where = `case ${i} (seed ${seed}): ${JSON.stringify(c)}`;
            const styleFile = StyleFilePath(folder, i);
            const stderr = run.stderr.toString('utf8');
            if (run.code === 2 && !stderr.startsWith(`brelvane-cli: ${styleFile}`)) {
                // A class name that the style refuses: brelvane-cli's message
                // in the error box.
                refusedClassNames += 1;
                assert.equal(shown[i].error, BoxText(stderr.replace(/^brelvane-cli: /, '').replace(/\n$/, '')), where);
                assert.equal(shown[i].styleError, null, where);
                assert.equal(shown[i].failedMemberLine, null, where);
                assert.equal(shown[i].failedMemberColumn, null, where);
                assert.equal(cleaned.code, 2, where);
                assert.equal(shown[i].panes, null, where);
                return;
            }
            if (run.code === 2) {
                // A refused .brelvane: the page says what brelvane-cli says of it.
                refusedStyles += 1;
                assert.ok(shown[i].styleError !== null, `${where}: ${run.stderr}`);
                assert.equal(`brelvane-cli: ${shown[i].styleError.replace(/^\.brelvane/, styleFile)}\n`, run.stderr, where);
                assert.equal(shown[i].error, null, where);
                assert.equal(cleaned.code, 2, where);
                assert.equal(shown[i].panes, null, where);
                return;
            }
            assert.equal(shown[i].styleError, null, where);
            const refusal = run.code === 1 ? kRefusedDeclaration.exec(stderr) : null;
            if (refusal !== null) {
                // A declaration that the style refuses: brelvane-cli's
                // message, and its line and column.
                refusedDeclarations += 1;
                const [, message, line, column] = refusal;
                assert.equal(shown[i].error, BoxText(message), where);
                assert.equal(shown[i].failedMemberLine, Number(line) - 1, where);
                assert.equal(shown[i].failedMemberColumn, Number(column) - 1, where);
                assert.deepEqual(Buffer.from(shown[i].output, 'base64'), run.stdout, `${where}: the class`);
                assert.equal(cleaned.code, 1, where);
                assert.equal(shown[i].panes, null, where);
                return;
            }
            if (run.code === 1) {
                failures += 1;
                assert.equal(shown[i].error, "Erreur de vérification d'étendue.", where);
                assert.match(run.stderr, new RegExp(`\\(ligne de déclaration ${shown[i].failedMemberLine + 1}\\)`), where);
                assert.equal(cleaned.code, 1, where);
                assert.equal(shown[i].panes, null, where);
                return;
            }
            assert.equal(run.code, 0, `${where}: ${run.stderr}`);
            assert.equal(shown[i].error, null, where);
            assert.deepEqual(Buffer.from(shown[i].output, 'base64'), run.stdout, `${where}: the class`);
            assert.deepEqual(Buffer.from(shown[i].cleaned, 'base64'), cleaned.stdout, `${where}: the declarations`);
            // Two panes where the style itself puts the definitions in a source file.
            assert.equal(dumped.code, 0, `${where}: ${dumped.stderr}`);
            const sourceFile = /^Definitions: SourceFile$/m.test(dumped.stdout.toString('utf8'));
            if (!sourceFile) {
                assert.equal(shown[i].panes, null, where);
                return;
            }
            twoTexts += 1;
            assert.equal(split.code, 0, `${where}: ${split.stderr}`);
            assert.notEqual(shown[i].panes, null, where);
            assert.deepEqual(Buffer.from(shown[i].panes.header, 'base64'), split.stdout, `${where}: the header`);
            assert.deepEqual(Buffer.from(shown[i].panes.source, 'base64'), sources[i], `${where}: the source`);
            const [headerName, sourceName] = shown[i].panes.names;
            assert.ok(headerName.endsWith('.h') && sourceName === `${headerName.slice(0, -2)}.cpp`, `${where}: ${shown[i].panes.names}`);
        });
        // Every kind of run is among the cases.
        assert.ok(failures > 10 && failures < kCases - 100, `${failures} failing runs`);
        assert.ok(refusedStyles > 10 && refusedStyles < kCases / 4, `${refusedStyles} refused style texts`);
        assert.ok(refusedDeclarations > 10, `${refusedDeclarations} refused declarations`);
        assert.ok(refusedClassNames > 10, `${refusedClassNames} refused class names`);
        assert.ok(twoTexts > kCases / 10, `${twoTexts} runs with a header and a source`);
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
    assert.deepEqual(page.problems, []);
    await page.close();
});
