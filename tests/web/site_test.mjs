// The site as a static server serves it and as a file: a whole visit of the
// page makes no request but the page's own, its Content-Security-Policy
// refuses any other, and brelvane.mjs imports as a module whose generate()
// gives brelvane-cli's texts.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { CloseBrowser, LaunchBrowser, OpenPage, PageUrl, RunCli, SiteDir } from './browser.mjs';

// A static server of the site on the loopback address, which also counts
// every request that reaches it.
function ServeSite() {
    const served = [];
    const types = { '.html': 'text/html; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8' };
    const server = createServer((request, response) => {
        served.push(request.url);
        const path = new URL(request.url, 'http://localhost').pathname;
        if (path === '/module.html') {
            response.writeHead(200, { 'content-type': types['.html'] });
            response.end('<!DOCTYPE html><title>module</title>');
            return;
        }
        const name = path === '/' ? 'index.html' : path.slice(1);
        if (!['index.html', 'brelvane.mjs'].includes(name)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'content-type': types[name.slice(name.lastIndexOf('.'))] });
        response.end(readFileSync(join(SiteDir(), name)));
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
        server, served, origin: `http://127.0.0.1:${server.address().port}`,
    })));
}

// Every request the page makes, as the browser reports it, the page's own
// document first.
function RecordRequests(page) {
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    return requests;
}

// A visit as a person makes it: a run, the toggle, the error box, copies,
// downloads and the other line break.
async function Visit(page) {
    await page.click('#Edit1');
    await page.keyboard.type('TVisite');
    await page.keyboard.press('Enter');
    await page.keyboard.type('int Count;\nTStrings *Items;');
    await page.click('#Button1');
    await page.click('#Button2');
    await page.click('input[name="LineBreak"][value="lf"]');
    for (const id of ['CopyMemo1', 'CopyMemo2', 'DownloadMemo1', 'DownloadMemo2']) await page.click(`#${id}`);
    await page.click('#Memo1', { clickCount: 3 });
    await page.keyboard.type('int *');
    await page.click('#Button1');
    await page.waitForSelector('#ErrorBox[open]');
    await page.keyboard.press('Enter');
    await page.click('#Button2');
    await new Promise((done) => setTimeout(done, 300));
}

let browser;
let site;
before(async () => {
    browser = await LaunchBrowser();
    site = await ServeSite();
});
after(async () => {
    await CloseBrowser(browser);
    site.server.close();
});

describe('no request leaves the page', () => {
    for (const [where, url] of [['from a file', () => PageUrl()], ['from a static server', () => `${site.origin}/`]]) {
        test(`a whole visit ${where} requests the page alone`, async () => {
            const page = await browser.newPage();
            const session = await page.createCDPSession();
            await session.send('Browser.setDownloadBehavior', { behavior: 'deny' });
            const requests = RecordRequests(page);
            const servedBefore = site.served.length;
            await page.goto(url());
            await page.waitForSelector('html[data-ready="true"]');
            await Visit(page);
            // Downloads are made from the page's own memory (blob: URLs).
            const outside = requests.filter((request) => !request.startsWith('blob:'));
            assert.deepEqual(outside, [url()]);
            assert.equal(site.served.length - servedBefore, where === 'from a file' ? 0 : 1);
            await page.close();
        });
    }

    test('the page\'s Content-Security-Policy refuses every request and every other script', async () => {
        const page = await OpenPage(browser, `${site.origin}/`);
        const servedBefore = site.served.length;
        const refused = await page.evaluate(async (origin) => {
            const violations = [];
            document.addEventListener('securitypolicyviolation', (event) => violations.push(event.violatedDirective));
            const fetched = await fetch(`${origin}/fetch`).then(() => 'fetched', () => 'refused');
            const image = new Image();
            image.src = `${origin}/image.png`;
            const script = document.createElement('script');
            script.src = `${origin}/script.js`;
            document.body.append(script);
            const inline = document.createElement('script');
            inline.textContent = 'window.inlineRan = true;';
            document.body.append(inline);
            await new Promise((done) => setTimeout(done, 300));
            return { fetched, violations: [...new Set(violations)].sort(), inlineRan: window.inlineRan === true };
        }, site.origin);
        assert.deepEqual(refused, {
            fetched: 'refused', violations: ['connect-src', 'img-src', 'script-src-elem'], inlineRan: false,
        });
        assert.equal(site.served.length, servedBefore);
        assert.deepEqual(page.problems.filter((p) => !p.includes('Content Security Policy') && !p.includes('Failed to fetch')), []);
        await page.close();
    });
});

describe('brelvane.mjs', () => {
    test('imports as a module whose generate() gives brelvane-cli\'s texts, the header and the source apart, and the error of a failing line', async () => {
        const page = await browser.newPage();
        await page.goto(`${site.origin}/module.html`);
        const cases = [
            ['TSample', 'int Count;\r\nTStrings* Items;', 'builder'],
            ['TÉté', '  char  *Nom;\n\tint 😀', 'standard'],
            ['TVide', '', 'builder'],
            // The text of a .brelvane, which brelvane-cli reads with --style-file.
            ['TQt', 'int Count;\nQString Nom', '# Qt, m_\r\nBasedOnStyle: qt\r\nFieldPrefix: m_\r\nConstGetters: true\r\n'],
            ['TVide', 'int A', ''],
            ['TQt', 'int Count', 'qt'],
            ['TÉté', 'int Count', 'BasedOnStyle: standard\nDefinitions: SourceFile\nHeaderGuard: Define\n'],
        ];
        const results = await page.evaluate(async (all) => {
            const { generate } = await import('/brelvane.mjs');
            const answers = [];
            for (const [className, declarations, style] of all) answers.push(await generate(className, declarations, style));
            answers.push(await generate('TFaute', 'int A\r\nint *', 'standard'));
            answers.push(await generate('T', 'int A', 'BasedOnStyle: qt\nFieldPrefix: m_\nNoexcept: oui\n'));
            answers.push(await generate('TFaute', 'int A\r\nint *', 'BasedOnStyle: qt\nDeclarations: Split\n'));
            answers.push(await generate('TFaute', 'int A\r\nint *', 'qt'));
            answers.push(await generate('T-1', 'int A', 'qt'));
            return answers;
        }, cases);
        const folder = mkdtempSync(join(tmpdir(), 'brelvane-style-'));
        try {
            for (const [i, [className, declarations, style]] of cases.entries()) {
                const styleFile = join(folder, `${i}.brelvane`);
                writeFileSync(styleFile, style);
                const styleOption = ['builder', 'standard', 'qt'].includes(style)
                    ? `--style=${style}` : `--style-file=${styleFile}`;
                const cli = await RunCli([`--class=${className}`, styleOption], declarations);
                const cleaned = await RunCli([`--class=${className}`, styleOption, '--cleaned', '--eol=crlf'], declarations);
                assert.equal(cli.code, 0, cli.stderr);
                // A style with its definitions in a source file: the header on
                // brelvane-cli's standard output and the source in its --source file.
                const two = style === 'qt' || /Definitions: SourceFile|BasedOnStyle: qt/.test(style);
                let [header, source] = [null, null];
                if (two) {
                    const sourceFile = join(folder, `${i}.cpp`);
                    const split = await RunCli([`--class=${className}`, styleOption, `--source=${sourceFile}`], declarations);
                    assert.equal(split.code, 0, split.stderr);
                    [header, source] = [split.stdout.toString('utf8'), readFileSync(sourceFile, 'utf8')];
                }
                assert.deepEqual(results[i], {
                    cleanedDeclarations: cleaned.stdout.toString('utf8'),
                    output: cli.stdout.toString('utf8'),
                    header,
                    source,
                    failedMemberLine: null,
                    failedMemberColumn: null,
                    styleRefused: false,
                    failedStyleLine: null,
                    failedStyleColumn: null,
                    error: null,
                });
            }
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
        const failed = results[cases.length];
        assert.equal(failed.error, "Erreur de vérification d'étendue");
        assert.equal(failed.failedMemberLine, 1);
        assert.equal(failed.cleanedDeclarations, 'int A\r\nint *');
        assert.match(failed.output, /^\/\/-+\r\nclass TFaute\r\n\{\r\nprivate:\r\n    int FA;\r\n/);
        assert.deepEqual([failed.header, failed.source], [null, null]);
        // A failing run in a style with its definitions in a source file
        // gives what it wrote of the class, and neither text apart.
        const failedQt = results[cases.length + 2];
        assert.equal(failedQt.failedMemberColumn, null);
        assert.equal(failedQt.error, "Erreur de vérification d'étendue");
        assert.match(failedQt.output, /^\/\/-+\r\nclass TFaute : public QObject\r\n/);
        assert.deepEqual([failedQt.header, failedQt.source], [null, null]);
        // A declaration and a class name that a style reading C++ refuses:
        // brelvane-cli's message, the declaration's line and column from 0,
        // and nothing written.
        const refusals = [[results[cases.length + 3], 'TFaute', 'int A\r\nint *'],
            [results[cases.length + 4], 'T-1', 'int A']];
        for (const [refusal, className, declarations] of refusals) {
            const cli = await RunCli([`--class=${className}`, '--style=qt'], declarations);
            assert.notEqual(cli.code, 0, className);
            const message = cli.stderr.toString('utf8').replace(/^brelvane-cli: /, '').trimEnd();
            const place = /\(ligne de déclaration (\d+), colonne (\d+)\)$/.exec(message);
            assert.deepEqual(refusal, {
                cleanedDeclarations: place === null ? '' : declarations,
                output: '', header: null, source: null,
                failedMemberLine: place === null ? null : Number(place[1]) - 1,
                failedMemberColumn: place === null ? null : Number(place[2]) - 1,
                styleRefused: false, failedStyleLine: null, failedStyleColumn: null,
                error: message,
            }, className);
        }
        // A refused style text: its line and column from 0, and brelvane-cli's
        // message of the same text in a file named .brelvane.
        const styleFolder = mkdtempSync(join(tmpdir(), 'brelvane-style-'));
        try {
            writeFileSync(join(styleFolder, '.brelvane'), 'BasedOnStyle: qt\nFieldPrefix: m_\nNoexcept: oui\n');
            const refused = await RunCli(['--style-file=.brelvane'], 'int A', { cwd: styleFolder });
            assert.equal(refused.code, 2);
            assert.deepEqual(results[cases.length + 1], {
                cleanedDeclarations: '', output: '', header: null, source: null, failedMemberLine: null, failedMemberColumn: null, styleRefused: true, failedStyleLine: 2, failedStyleColumn: 10,
                error: refused.stderr.replace(/^brelvane-cli: /, '').trimEnd(),
            });
            assert.match(refused.stderr, /^brelvane-cli: \.brelvane:3:11: « Noexcept » : /);
        } finally {
            rmSync(styleFolder, { recursive: true, force: true });
        }
        await page.close();
    });

    test('decodes its wasm without the browser\'s own base64 decoder too', async () => {
        const page = await browser.newPage();
        await page.goto(`${site.origin}/module.html`);
        const [withDecoder, without] = await page.evaluate(async () => {
            const { generate } = await import('/brelvane.mjs?decoder');
            const first = await generate('TSample', 'int Count;\nchar *Nom', 'qt');
            delete Uint8Array.fromBase64;
            const again = await import('/brelvane.mjs?no-decoder');
            return [first, await again.generate('TSample', 'int Count;\nchar *Nom', 'qt')];
        });
        assert.equal(without.error, null);
        assert.deepEqual(without, withDecoder);
        await page.close();
    });
});
