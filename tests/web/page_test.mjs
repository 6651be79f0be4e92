// The web page driven as a person would, in headless Chromium: the layout of
// the window, the keys, the toggle, a run, the error box, the copies through
// the clipboard, the downloads, the output view and the page's link.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
    AfterRun, ClipboardText, CloseBrowser, FocusedId, LaunchBrowser, OpenPage, PlaceInClientArea, RunCli,
} from './browser.mjs';

const kRangeErrorBoxText = "Erreur de vérification d'étendue.";

// A message as the error box shows it: with a full stop after a last
// character that comes after "." in the character table.
function BoxText(message) {
    return message !== '' && message.charCodeAt(message.length - 1) > 46 ? `${message}.` : message;
}

// The window's layout table, row by row: control, left, top, width, height,
// in the client area at 96 dpi; the client area itself, and Button2 against
// its right edge at its full height.
const kLayoutTable = [
    ['TForm1', 0, 0, 320, 547],
    ['Label1', 8, 8, 89, 17],
    ['Label2', 8, 40, 73, 17],
    ['Edit1', 103, 8, 121, 21],
    ['Memo1', 103, 35, 186, 238],
    ['Button1', 8, 248, 75, 25],
    ['Memo2', 104, 288, 185, 251],
    ['RadioGroup1', 8, 177, 89, 65],
    ['Button2', 304, 0, 16, 547],
];

let browser;
before(async () => { browser = await LaunchBrowser(); });
after(async () => { await CloseBrowser(browser); });

async function FreshPage() {
    const page = await OpenPage(browser);
    return page;
}

async function TypeRun(page, className, declarations) {
    await page.click('#Edit1');
    await page.keyboard.type(className);
    await page.keyboard.press('Enter');
    await page.keyboard.type(declarations);
}

async function PressAltG(page) {
    await page.keyboard.down('Alt');
    await page.keyboard.press('KeyG');
    await page.keyboard.up('Alt');
}

async function PressWithControl(page, key) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
}

// The lines that the output view, or the view of the element `id`, draws.
async function DrawnLines(page, id = 'Memo2') {
    return page.$$eval(`#${id} .line`, (lines) => lines.map((line) => line.textContent));
}

// The bytes of a text of the page as its copy and download buttons take them.
async function PageBytes(page, name, lineBreak = 'crlf') {
    return Buffer.from(await page.evaluate((n, b) => [...Form1.TextBytes(n, b)], name, lineBreak));
}

// Waits until the downloads folder holds the files `names`.
async function WaitForFiles(folder, names) {
    for (let tries = 0; tries < 100 && !names.every((n) => readdirSync(folder).includes(n)); ++tries)
        await new Promise((done) => setTimeout(done, 50));
}

describe('the window', () => {
    test('its controls lie at the places and sizes of the layout table, at any zoom', async () => {
        const page = await FreshPage();
        for (const scale of [1, 1.5, 2]) {
            await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: scale });
            for (const [id, left, top, width, height] of kLayoutTable) {
                assert.deepEqual(await PlaceInClientArea(page, id), [left, top, width, height],
                    `${id} at scale ${scale}`);
            }
        }
        assert.deepEqual(await page.$$eval('#TForm1 [id]', (all) => all.map((e) => e.id)),
            ['Label1', 'Label2', 'Edit1', 'Memo1', 'Button1', 'Memo2', 'RadioGroup1',
                'RadioGroup1Caption', 'Button2']);
        await page.close();
    });

    test('it starts with empty boxes, C++Builder chosen and the focus in the class-name box', async () => {
        const page = await FreshPage();
        assert.equal(await FocusedId(page), 'Edit1');
        assert.deepEqual(await page.evaluate(() => [
            Form1.Edit1.value, Form1.Memo1.value, document.querySelector('#RadioGroup1 input:checked').value,
            Form1.Button2.textContent, Form1.Label1.textContent, Form1.Label2.textContent,
            Form1.Button1.textContent, document.getElementById('RadioGroup1Caption').textContent,
            [...document.querySelectorAll('#RadioGroup1 .item')].map((item) => item.textContent.trim()),
            document.title]),
        ['', '', 'builder', '>>', 'Nom de la classe :', 'Déclarations :', 'Générer', 'Option',
            ['C++Builder', 'Standard'], 'Brelvane']);
        assert.equal(await page.$eval('#Button1 u', (u) => u.textContent), 'G');
        assert.deepEqual(await DrawnLines(page), ['']);
        await page.close();
    });

    test('Enter in the class-name box moves on and types nothing; Tab follows the tab order', async () => {
        const page = await FreshPage();
        await page.keyboard.type('TSample');
        await page.keyboard.press('Enter');
        assert.equal(await FocusedId(page), 'Memo1');
        assert.equal(await page.$eval('#Edit1', (e) => e.value), 'TSample');
        assert.equal(await page.$eval('#Memo1', (e) => e.value), '');
        // In the declarations box Enter makes a line break and Tab moves on.
        await page.keyboard.type('int A\nint B');
        assert.equal(await page.$eval('#Memo1', (e) => e.value), 'int A\nint B');
        const order = [];
        for (let i = 0; i < 4; ++i) {
            await page.keyboard.press('Tab');
            order.push(await FocusedId(page) || await page.evaluate(() => document.activeElement.value));
        }
        assert.deepEqual(order, ['Button1', 'Memo2', 'builder', 'Button2']);
        await page.close();
    });

    test('the toggle widens and narrows both boxes and the window', async () => {
        const page = await FreshPage();
        const widths = () => page.evaluate(() => [
            Form1.Memo1.getBoundingClientRect().width, Form1.Memo2.getBoundingClientRect().width,
            Form1.Frame.getBoundingClientRect().width, Form1.Button2.textContent,
            Form1.Button2.getBoundingClientRect().right === Form1.TForm1.getBoundingClientRect().right]);
        assert.deepEqual(await widths(), [186, 185, 328, '>>', true]);
        await page.click('#Button2');
        assert.deepEqual(await widths(), [586, 586, 728, '<<', true]);
        // Return presses the focused button.
        await page.focus('#Button2');
        await page.keyboard.press('Enter');
        assert.deepEqual(await widths(), [186, 186, 328, '>>', true]);
        await page.click('#Button2');
        assert.deepEqual(await widths(), [586, 586, 728, '<<', true]);
        assert.deepEqual(await PlaceInClientArea(page, 'Button2'), [704, 0, 16, 547]);
        await page.close();
    });
});

describe('a run', () => {
    test('Alt+G and Return on the button generate; the boxes show the cleaned declarations and the class', async () => {
        const page = await FreshPage();
        await TypeRun(page, 'TSample', 'int  Count;\nTStrings* Items;');
        await AfterRun(page, () => PressAltG(page));
        assert.equal(await page.$eval('#Memo1', (e) => e.value), 'int Count\nTStrings *Items');
        const lines = await DrawnLines(page);
        assert.equal(lines[1], 'class TSample');
        assert.ok(lines.includes('    int __fastcall GetCount();'), lines.join('\n'));
        // Choosing a style changes nothing until the button is pressed.
        await page.click('#RadioGroup1 input[value="standard"]');
        assert.deepEqual(await DrawnLines(page), lines);
        await page.focus('#Button1');
        await AfterRun(page, () => page.keyboard.press('Enter'));
        assert.ok((await DrawnLines(page)).includes('    int GetCount();'));
        // Undo in the declarations box brings back what was typed.
        await page.focus('#Memo1');
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyZ');
        await page.keyboard.up('Control');
        assert.equal(await page.$eval('#Memo1', (e) => e.value), 'int  Count;\nTStrings* Items;');
        await page.close();
    });

    test('the error box shows the message, the title and one OK button, then the failing line is selected', async () => {
        const page = await FreshPage();
        await TypeRun(page, 'TSample', 'int Count\nint  *;\nchar C');
        await AfterRun(page, () => page.click('#Button1'));
        await page.waitForSelector('#ErrorBox[open]');
        assert.deepEqual(await page.evaluate(() => {
            const box = document.getElementById('ErrorBox');
            return [box.matches(':modal'), document.getElementById('ErrorBoxTitle').textContent,
                document.getElementById('ErrorBoxText').textContent,
                [...box.querySelectorAll('button')].map((b) => b.textContent), document.activeElement.id];
        }), [true, 'brelvane', kRangeErrorBoxText, ['OK'], 'ErrorBoxOk']);
        // The box lies over the window.
        const [frame, box] = await page.evaluate(() => ['Frame', 'ErrorBox'].map((id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom];
        }));
        assert.ok(box[0] >= frame[0] && box[1] >= frame[1] && box[2] <= frame[2] && box[3] <= frame[3],
            `the box at ${box} over the window at ${frame}`);
        // What the run wrote stays: the cleaned declarations and the class head.
        assert.equal(await page.$eval('#Memo1', (e) => e.value), 'int Count\nint *\nchar C');
        assert.equal((await DrawnLines(page))[1], 'class TSample');
        // The window behind the box takes no click.
        await page.click('#Button2').catch(() => {});
        assert.equal(await page.$eval('#Button2', (b) => b.textContent), '>>');
        await page.keyboard.press('Enter');
        await page.waitForSelector('#ErrorBox:not([open])');
        assert.equal(await FocusedId(page), 'Memo1');
        assert.equal(await page.$eval('#Memo1', (e) => e.value.slice(e.selectionStart, e.selectionEnd)), 'int *');
        // The window is usable again.
        await page.click('#Button2');
        assert.equal(await page.$eval('#Button2', (b) => b.textContent), '<<');
        await page.close();
    });

    test('a declaration the Qt preset refuses: brelvane-cli\'s message, then its line selected from its column', async () => {
        // The line and the column (from 1, in characters) that brelvane-cli names.
        const kPlace = /^brelvane-cli: (.*) \(ligne de déclaration (\d+), colonne (\d+)\)\n$/s;
        const cases = [
            'int a\nstatic int n',
            'int a;\n\nint b; int &r;',
            'int a;\n/* 😀 */ int t[4];',
            '/* 😀😀 */ int f();\nint b;',
            'QString s = "😀";\r\nint a = (1;',
        ];
        const page = await FreshPage();
        await page.click('input[name="StylePreset"][value="qt"]');
        for (const declarations of cases) {
            const cli = await RunCli(['--class=TQt', '--style=qt'], declarations);
            assert.equal(cli.code, 1, declarations);
            const [, reason, line, column] = kPlace.exec(cli.stderr.toString('utf8')) ?? [];
            assert.ok(reason !== undefined, `${declarations}: ${cli.stderr}`);
            await page.evaluate((d) => {
                Form1.Edit1.value = 'TQt';
                Form1.Memo1.value = d;
            }, declarations);
            await AfterRun(page, () => page.click('#Button1'));
            await page.waitForSelector('#ErrorBox[open]');
            const shown = `${reason} (ligne de déclaration ${line}, colonne ${column})`;
            assert.equal(await page.$eval('#ErrorBoxText', (e) => e.textContent), BoxText(shown), declarations);
            assert.deepEqual(await page.evaluate(() => [Form1.lastRun.failedMemberLine, Form1.lastRun.failedMemberColumn]),
                [Number(line) - 1, Number(column) - 1], declarations);
            // The refused run writes nothing.
            assert.deepEqual(await PageBytes(page, 'Memo2'), Buffer.alloc(0), declarations);
            await page.keyboard.press('Enter');
            await page.waitForSelector('#ErrorBox:not([open])');
            // The line is selected once the box has given the focus back.
            await page.waitForFunction(() => document.activeElement?.id === 'Memo1', { timeout: 5000 });
            const boxLine = declarations.split(/\r\n|\n/)[Number(line) - 1];
            assert.equal(await page.$eval('#Memo1', (e) => e.value.slice(e.selectionStart, e.selectionEnd)),
                [...boxLine].slice(Number(column) - 1).join(''), declarations);
        }
        await page.close();
    });

    test('a class name the Qt preset refuses: brelvane-cli\'s message and no selection', async () => {
        const page = await FreshPage();
        await page.click('input[name="StylePreset"][value="qt"]');
        for (const className of ['T-1', 'class', 'T😀']) {
            const cli = await RunCli([`--class=${className}`, '--style=qt'], 'int a;');
            assert.equal(cli.code, 2, className);
            const message = cli.stderr.toString('utf8').replace(/^brelvane-cli: /, '').replace(/\n$/, '');
            await page.evaluate((c) => {
                Form1.Edit1.value = c;
                Form1.Memo1.value = 'int a;';
                Form1.Memo1.setSelectionRange(0, 0);
            }, className);
            await AfterRun(page, () => page.click('#Button1'));
            await page.waitForSelector('#ErrorBox[open]');
            assert.equal(await page.$eval('#ErrorBoxText', (e) => e.textContent), BoxText(message), className);
            assert.deepEqual(await page.evaluate(() => [Form1.lastRun.failedMemberLine, Form1.lastRun.failedMemberColumn]),
                [null, null], className);
            assert.equal(await page.$eval('#StyleError', (e) => e.hidden), true, className);
            await page.keyboard.press('Enter');
            await page.waitForSelector('#ErrorBox:not([open])');
            assert.deepEqual(await page.$eval('#Memo1', (e) => [e.value, e.selectionStart, e.selectionEnd]),
                ['int a;', 0, 0], className);
        }
        await page.close();
    });

    test('copy puts each text on the clipboard in the chosen line break; download writes the same bytes as brelvane-cli', async () => {
        const page = await FreshPage();
        const folder = mkdtempSync(join(tmpdir(), 'brelvane-downloads-'));
        try {
            const session = await page.createCDPSession();
            await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
            const declarations = 'int Count;\nAnsiString Nom;';
            await TypeRun(page, 'TÉchantillon', declarations);
            await AfterRun(page, () => page.click('#Button1'));
            for (const lineBreak of ['crlf', 'lf']) {
                await page.click(`input[name="LineBreak"][value="${lineBreak}"]`);
                const cli = await RunCli(['--class=TÉchantillon', `--eol=${lineBreak}`], declarations);
                const cleaned = await RunCli(['--class=TÉchantillon', '--cleaned', `--eol=${lineBreak}`], declarations);
                await page.click('#CopyMemo2');
                assert.equal(await ClipboardText(page), cli.stdout.toString('utf8'));
                await page.click('#CopyMemo1');
                assert.equal(await ClipboardText(page), cleaned.stdout.toString('utf8'));
                await page.click('#DownloadMemo2');
                await page.click('#DownloadMemo1');
                const names = ['TÉchantillon.h', 'TÉchantillon-declarations.txt'];
                for (let tries = 0; tries < 100 && !names.every((n) => readdirSync(folder).includes(n)); ++tries)
                    await new Promise((done) => setTimeout(done, 50));
                assert.deepEqual(readFileSync(join(folder, names[0])), cli.stdout, `output, ${lineBreak}`);
                assert.deepEqual(readFileSync(join(folder, names[1])), cleaned.stdout, `declarations, ${lineBreak}`);
                for (const name of readdirSync(folder)) rmSync(join(folder, name));
            }
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
        await page.close();
    });

    test('the Qt preset beside the window gives brelvane-cli\'s class; the window\'s option gives its own again', async () => {
        const page = await FreshPage();
        const declarations = 'int Count;\nQString Nom;';
        await TypeRun(page, 'TQt', declarations);
        await page.click('input[name="StylePreset"][value="qt"]');
        await AfterRun(page, () => page.click('#Button1'));
        const qt = await RunCli(['--class=TQt', '--style=qt'], declarations);
        assert.deepEqual(Buffer.from(await page.evaluate(() => [...Form1.TextBytes('Memo2', 'crlf')])), qt.stdout);
        assert.match(page.url(), /style=qt/);
        await page.click('input[name="StylePreset"][value=""]');
        await page.click('#RadioGroup1 input[value="standard"]');
        await AfterRun(page, () => page.click('#Button1'));
        const standard = await RunCli(['--class=TQt', '--style=standard'], 'int Count\nQString Nom');
        assert.deepEqual(Buffer.from(await page.evaluate(() => [...Form1.TextBytes('Memo2', 'crlf')])), standard.stdout);
        await page.close();
    });

    test('the link keeps the run: opened again, it reproduces it', async () => {
        const page = await FreshPage();
        await TypeRun(page, 'TLien', 'int  A;\nchar *B');
        await page.click('#RadioGroup1 input[value="standard"]');
        await AfterRun(page, () => page.click('#Button1'));
        const url = page.url();
        const drawn = await DrawnLines(page);
        assert.match(url, /#classe=TLien&style=standard&declarations=/);
        await page.close();
        const again = await OpenPage(browser, url);
        assert.deepEqual([await again.$eval('#Edit1', (e) => e.value), await again.$eval('#Memo1', (e) => e.value),
            await again.$eval('#RadioGroup1 input:checked', (e) => e.value)], ['TLien', 'int A\nchar *B', 'standard']);
        await again.waitForFunction(() => document.querySelectorAll('#Memo2 .line').length > 1);
        assert.deepEqual(await DrawnLines(again), drawn);
        await again.close();
    });
});

describe('the style file beside the window', () => {
    test('a pasted .brelvane gives brelvane-cli\'s class with that file; its error is shown at its line', async () => {
        const page = await FreshPage();
        const folder = mkdtempSync(join(tmpdir(), 'brelvane-style-'));
        try {
            const declarations = 'int Count;\nQString Nom;';
            const style = 'BasedOnStyle: qt\nFieldPrefix: m_\nConstGetters: true\n';
            writeFileSync(join(folder, '.brelvane'), style);
            await TypeRun(page, 'TStyle', declarations);
            await page.click('#StyleText');
            await page.keyboard.type(style);
            assert.equal(await page.$eval('input[name="StylePreset"]:checked', (e) => e.value), 'file');
            await AfterRun(page, () => page.click('#Button1'));
            const cli = await RunCli(['--class=TStyle', '--style-file=.brelvane'], declarations, { cwd: folder });
            assert.equal(cli.code, 0, cli.stderr);
            assert.deepEqual(Buffer.from(await page.evaluate(() => [...Form1.TextBytes('Memo2', 'crlf')])), cli.stdout);
            assert.equal(await page.$eval('#StyleError', (e) => e.hidden), true);

            // A fault on the third line: the message is brelvane-cli's, and the
            // line is selected from the refused value on. No error box opens.
            await page.$eval('#StyleText', (box) => { box.value = ''; });
            await page.click('#StyleText');
            await page.keyboard.type('BasedOnStyle: qt\nFieldPrefix: m_\nNoexcept: peut-être\n');
            writeFileSync(join(folder, '.brelvane'), 'BasedOnStyle: qt\nFieldPrefix: m_\nNoexcept: peut-être\n');
            await AfterRun(page, () => page.click('#Button1'));
            const refused = await RunCli(['--class=TStyle', '--style-file=.brelvane'], declarations, { cwd: folder });
            assert.equal(refused.code, 2);
            assert.deepEqual(await page.evaluate(() => {
                const box = document.getElementById('StyleText');
                return [document.getElementById('StyleError').hidden, document.getElementById('StyleError').textContent,
                    document.activeElement.id, box.value.slice(box.selectionStart, box.selectionEnd),
                    document.getElementById('ErrorBox').open];
            }), [false, refused.stderr.replace(/^brelvane-cli: /, '').trimEnd(), 'StyleText', 'peut-être', false]);
            assert.match(refused.stderr, /\.brelvane:3:11: « Noexcept »/);
            assert.deepEqual(await DrawnLines(page), ['']);
            // The link keeps the style text.
            const url = page.url();
            await page.close();
            const again = await OpenPage(browser, url);
            assert.equal(await again.$eval('#StyleText', (e) => e.value), 'BasedOnStyle: qt\nFieldPrefix: m_\nNoexcept: peut-être\n');
            await again.waitForSelector('#StyleError:not([hidden])');
            await again.close();
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
    });

    test('a .brelvane opened from a file is read byte for byte, CR LF and byte-order mark included', async () => {
        const page = await FreshPage();
        const folder = mkdtempSync(join(tmpdir(), 'brelvane-style-'));
        try {
            const path = join(folder, 'projet.brelvane');
            writeFileSync(path, '\ufeffBasedOnStyle: standard\r\nGetterPrefix: Lire\r\n# fin\r\nIndentWidth: 4\r\n');
            await TypeRun(page, 'TFichier', 'int Count');
            const picker = await page.$('#StyleFile');
            await picker.uploadFile(path);
            await page.waitForFunction(() => document.getElementById('StyleText').value !== '');
            assert.equal(await page.$eval('input[name="StylePreset"]:checked', (e) => e.value), 'file');
            await AfterRun(page, () => page.click('#Button1'));
            const cli = await RunCli(['--class=TFichier', `--style-file=${path}`], 'int Count');
            assert.equal(cli.code, 0, cli.stderr);
            assert.deepEqual(Buffer.from(await page.evaluate(() => [...Form1.TextBytes('Memo2', 'crlf')])), cli.stdout);
            assert.ok(cli.stdout.toString('utf8').includes('    int LireCount();'));

            // A file that is not UTF-8 is refused as it is opened.
            writeFileSync(path, Buffer.from([0x46, 0x69, 0xff, 0x0a]));
            await picker.uploadFile(path);
            await page.waitForSelector('#StyleError:not([hidden])');
            assert.equal(await page.$eval('#StyleError', (e) => e.textContent),
                "projet.brelvane : le fichier n'est pas en UTF-8 valide");
            assert.deepEqual(page.problems, []);
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
        await page.close();
    });
});

describe('the header and the source beside the window', () => {
    test('a style with its definitions in a source file shows brelvane-cli\'s -o and --source files in two panes, copied and downloaded in each line break', async () => {
        const page = await FreshPage();
        const folder = mkdtempSync(join(tmpdir(), 'brelvane-files-'));
        const downloads = join(folder, 'downloads');
        try {
            mkdirSync(downloads);
            const session = await page.createCDPSession();
            await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
            const declarations = 'int Count;\nQString Nom;';
            await TypeRun(page, 'TÉchantillon', declarations);
            await page.click('input[name="StylePreset"][value="qt"]');
            await AfterRun(page, () => page.click('#Button1'));
            assert.equal(await page.$eval('#SourceFiles', (e) => e.hidden), false);
            assert.deepEqual(await page.evaluate(() => ['HeaderName', 'SourceName'].map((id) =>
                document.getElementById(id).textContent)), ['TÉchantillon.h', 'TÉchantillon.cpp']);
            // The window's layout stays exact beside the panes.
            for (const [id, left, top, width, height] of kLayoutTable)
                assert.deepEqual(await PlaceInClientArea(page, id), [left, top, width, height], id);
            for (const lineBreak of ['crlf', 'lf']) {
                await page.click(`input[name="LineBreak"][value="${lineBreak}"]`);
                const files = await RunCli(['--class=TÉchantillon', '--style=qt', `--eol=${lineBreak}`,
                    '-o', 'TÉchantillon.h', '--source', 'TÉchantillon.cpp'], declarations, { cwd: folder });
                assert.equal(files.code, 0, files.stderr);
                const header = readFileSync(join(folder, 'TÉchantillon.h'));
                const source = readFileSync(join(folder, 'TÉchantillon.cpp'));
                assert.ok(source.toString('utf8').startsWith('#include "TÉchantillon.h"'));
                assert.deepEqual(await PageBytes(page, 'Header', lineBreak), header);
                assert.deepEqual(await PageBytes(page, 'Source', lineBreak), source);
                // The window's box keeps the one text: the header, then the source.
                const oneText = await RunCli(['--class=TÉchantillon', '--style=qt', `--eol=${lineBreak}`], declarations);
                assert.deepEqual(await PageBytes(page, 'Memo2', lineBreak), oneText.stdout);
                assert.deepEqual(oneText.stdout, Buffer.concat([header, source]));
                for (const [name, bytes] of [['Header', header], ['Source', source]]) {
                    await page.click(`#Copy${name}`);
                    assert.equal(await ClipboardText(page), bytes.toString('utf8'), `copy of ${name}, ${lineBreak}`);
                }
                await page.click('#DownloadHeader');
                await page.click('#DownloadSource');
                await WaitForFiles(downloads, ['TÉchantillon.h', 'TÉchantillon.cpp']);
                assert.deepEqual(readFileSync(join(downloads, 'TÉchantillon.h')), header, `header, ${lineBreak}`);
                assert.deepEqual(readFileSync(join(downloads, 'TÉchantillon.cpp')), source, `source, ${lineBreak}`);
                for (const name of readdirSync(downloads)) rmSync(join(downloads, name));
            }
            // Each pane is a view of its own text: its lines, and the keys of a text box.
            const header = readFileSync(join(folder, 'TÉchantillon.h'), 'utf8');
            const source = readFileSync(join(folder, 'TÉchantillon.cpp'), 'utf8');
            assert.deepEqual((await DrawnLines(page, 'HeaderText')).slice(0, 3), header.split('\n').slice(0, 3));
            assert.equal((await DrawnLines(page, 'SourceText'))[0], '#include "TÉchantillon.h"');
            await page.click('#SourceText');
            await PressWithControl(page, 'KeyA');
            await PressWithControl(page, 'KeyC');
            assert.equal(await ClipboardText(page), source);
            await page.click('#HeaderText');
            await PressWithControl(page, 'Home');
            await page.keyboard.down('Shift');
            await page.keyboard.press('ArrowDown');
            await page.keyboard.press('ArrowDown');
            await page.keyboard.up('Shift');
            await PressWithControl(page, 'KeyC');
            assert.equal(await ClipboardText(page), header.split('\n').slice(0, 2).join('\n') + '\n');
            // The window's box shows the one text line by line: the header's
            // lines, then the source's from the line after its last break.
            await page.click('#Memo2');
            await PressWithControl(page, 'KeyA');
            await PressWithControl(page, 'KeyC');
            assert.equal(await ClipboardText(page), header + source);
            const lineCount = await page.evaluate(() => Form1.generator.lineCount);
            assert.equal(lineCount, (header + source).split('\n').length);
            assert.deepEqual(page.problems, []);
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
        await page.close();
    });

    test('a style with one text, a failing run and a refused style text show no pane and leave the window\'s box as it was', async () => {
        const page = await FreshPage();
        const declarations = 'int Count;\nchar *Nom;';
        await TypeRun(page, 'TUn', declarations);
        const runs = [
            ['', 'builder', ['--style=builder']],
            ['', 'standard', ['--style=standard']],
            ['file', 'BasedOnStyle: qt\nDefinitions: Inline\n', null],
            ['file', 'BasedOnStyle: qt\nDefinitions: Ailleurs\n', null],
        ];
        for (const [beside, style, cliStyle] of runs) {
            // A run with two texts first, whose panes the next run takes away.
            await page.click('input[name="StylePreset"][value="qt"]');
            await AfterRun(page, () => page.click('#Button1'));
            assert.equal(await page.$eval('#SourceFiles', (e) => e.hidden), false);
            await page.evaluate((s) => Form1.ChooseStyle(s), style);
            assert.equal(await page.$eval('input[name="StylePreset"]:checked', (e) => e.value), beside);
            await AfterRun(page, () => page.click('#Button1'));
            assert.equal(await page.$eval('#SourceFiles', (e) => e.hidden), true, style);
            assert.deepEqual(await PageBytes(page, 'Header'), Buffer.alloc(0), style);
            assert.deepEqual(await PageBytes(page, 'Source'), Buffer.alloc(0), style);
            if (cliStyle !== null) {
                const cli = await RunCli(['--class=TUn', ...cliStyle], declarations);
                assert.deepEqual(await PageBytes(page, 'Memo2'), cli.stdout, style);
            }
        }
        // A run that fails in a Qt style: the error box, and no pane; the
        // range error of the split leaves the class head, a declaration
        // refused as C++ nothing.
        const failing = [
            ['BasedOnStyle: qt\nDeclarations: Split\n', 'class TUn : public QObject'],
            ['qt', undefined],
        ];
        for (const [style, head] of failing) {
            await page.click('input[name="StylePreset"][value="qt"]');
            await page.$eval('#Memo1', (memo) => { memo.value = 'int Count;\nchar *Nom;'; });
            await AfterRun(page, () => page.click('#Button1'));
            assert.equal(await page.$eval('#SourceFiles', (e) => e.hidden), false, style);
            await page.evaluate((s) => Form1.ChooseStyle(s), style);
            await page.$eval('#Memo1', (memo) => { memo.value = 'int Count\nint *'; });
            await AfterRun(page, () => page.click('#Button1'));
            await page.waitForSelector('#ErrorBox[open]');
            await page.keyboard.press('Enter');
            await page.waitForSelector('#ErrorBox:not([open])');
            assert.equal(await page.$eval('#SourceFiles', (e) => e.hidden), true, style);
            assert.equal((await DrawnLines(page))[1], head, style);
        }
        await page.close();
    });
});

describe('the output view', () => {
    test('draws only its visible lines and scrolls, selects and copies like a text box', async () => {
        const page = await FreshPage();
        const members = Array.from({ length: 2000 }, (_, i) => `int Member${i}`).join('\n');
        await page.click('#Edit1');
        await page.keyboard.type('TGrand');
        await page.$eval('#Memo1', (memo, text) => { memo.value = text; }, members);
        await AfterRun(page, () => page.click('#Button1'));
        const lineCount = await page.evaluate(() => Form1.generator.lineCount);
        assert.ok(lineCount > 40000, `${lineCount} lines`);
        assert.ok((await DrawnLines(page)).length < 30);
        const fullText = (await RunCli(['--class=TGrand'], members)).stdout.toString('utf8');
        const fullLines = fullText.split('\r\n');

        // The keyboard: Ctrl+End goes to the last line, Page Up a page back.
        await page.click('#Memo2');
        await PressWithControl(page, 'End');
        const end = await DrawnLines(page);
        assert.deepEqual(end.slice(-3), fullLines.slice(-3));
        await page.keyboard.press('PageUp');
        await page.keyboard.down('Shift');
        await page.keyboard.press('ArrowDown');
        await page.keyboard.press('End');
        await page.keyboard.up('Shift');
        await PressWithControl(page, 'KeyC');
        const [anchor, caret] = await page.evaluate(() => [Form1.view.anchor, Form1.view.position]);
        assert.equal(caret.line, anchor.line + 1);
        assert.equal(caret.column, fullLines[caret.line].length);
        assert.equal(await ClipboardText(page),
            `${fullLines[anchor.line].slice(anchor.column)}\r\n${fullLines[caret.line]}`);

        // The mouse: a drag from the start of the second line to the end of the third.
        await page.click('#Memo2');
        await PressWithControl(page, 'Home');
        const box = await page.$eval('#Memo2', (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top]; });
        await page.mouse.move(box[0] + 3, box[1] + 13 + 6);
        await page.mouse.down();
        await page.mouse.move(box[0] + 150, box[1] + 2 * 13 + 6, { steps: 4 });
        await page.mouse.up();
        await PressWithControl(page, 'KeyC');
        assert.equal(await ClipboardText(page), `${fullLines[1]}\r\n${fullLines[2]}`);

        // Select all and copy gives the whole class, in the chosen line break.
        await page.click('input[name="LineBreak"][value="lf"]');
        await page.click('#Memo2');
        await PressWithControl(page, 'KeyA');
        await PressWithControl(page, 'KeyC');
        assert.equal(await ClipboardText(page), fullText.replaceAll('\r\n', '\n'));
        assert.deepEqual(page.problems, []);
        await page.close();
    });
});
