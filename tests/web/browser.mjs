// Starts Debian's Chromium headless for the page's tests, in a fresh profile
// that CloseBrowser removes.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

function FindChromium() {
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
        } catch {
            // Not on PATH under this name.
        }
    }
    throw new Error('chromium is not on PATH (scripts/test installs it)');
}

// The site's folder: BRELVANE_WEB_SITE, or build-web/ of the current folder.
export function SiteDir() {
    return resolve(process.env.BRELVANE_WEB_SITE ?? 'build-web');
}

export function PageUrl() {
    const page = join(SiteDir(), 'index.html');
    if (!existsSync(page)) throw new Error(`${page} is missing: scripts/web --build builds it`);
    return pathToFileURL(page).href;
}

// The window's font is Tahoma: where Wine's copy is installed (scripts/test
// installs it), a font configuration of the profile's own adds it, so that the
// page looks as it does on the systems that have Tahoma.
function FontEnvironment(profile) {
    const wineFonts = '/usr/share/wine/fonts';
    if (!existsSync(join(wineFonts, 'tahoma.ttf'))) return {};
    const config = join(profile, 'fonts.conf');
    writeFileSync(config, `<?xml version="1.0"?>
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>${wineFonts}</dir>
  <cachedir>${join(tmpdir(), 'brelvane-fontconfig-cache')}</cachedir>
</fontconfig>
`);
    return { FONTCONFIG_FILE: config };
}

// Chromium writes a download's name in the characters its locale has: a C
// locale (as in an empty environment) has no É, and TÉchantillon.h would come
// out under another name. Without a UTF-8 locale, it is given C.UTF-8.
function LocaleEnvironment() {
    const locale = process.env.LC_ALL || process.env.LC_CTYPE || process.env.LANG || '';
    return /utf-?8/i.test(locale) ? {} : { LC_ALL: 'C.UTF-8' };
}

export async function LaunchBrowser() {
    const profile = mkdtempSync(join(tmpdir(), 'brelvane-chromium-'));
    const args = [
        '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        // A private /dev may have a small /dev/shm.
        '--disable-dev-shm-usage',
        `--user-data-dir=${profile}`, '--window-size=1000,800',
    ];
    // Chromium refuses to run as root inside its sandbox.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: FindChromium(),
        headless: true,
        args,
        // The boxes show their scroll bars, as on the desktop.
        ignoreDefaultArgs: ['--hide-scrollbars'],
        env: { ...process.env, ...LocaleEnvironment(), ...FontEnvironment(profile) },
        defaultViewport: { width: 1000, height: 800, deviceScaleFactor: 1 },
        // A machine loaded by other builds answers slowly.
        protocolTimeout: 600000,
    });
    browser.profile = profile;
    return browser;
}

export async function CloseBrowser(browser) {
    await browser.close();
    rmSync(browser.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
}

// A new page at the site's index.html, once its generator is ready.
export async function OpenPage(browser, url = PageUrl()) {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console: ${message.text()}`);
    });
    await page.goto(url);
    await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
    page.problems = problems;
    return page;
}

// The place of an element in the client area TForm1, in CSS pixels.
export async function PlaceInClientArea(page, id) {
    return page.evaluate((name) => {
        const area = document.getElementById('TForm1').getBoundingClientRect();
        const box = document.getElementById(name).getBoundingClientRect();
        return [box.left - area.left, box.top - area.top, box.width, box.height];
    }, id);
}

export async function FocusedId(page) {
    return page.evaluate(() => document.activeElement?.id ?? '');
}

// Captures what the next paste would insert, by pasting into a scratch box of
// the test's own: the clipboard's text exactly, its line breaks included.
export async function ClipboardText(page) {
    await page.evaluate(() => {
        const scratch = document.createElement('textarea');
        scratch.id = 'ClipboardScratch';
        document.body.append(scratch);
        scratch.addEventListener('paste', (event) => {
            scratch.dataset.pasted = event.clipboardData.getData('text/plain');
            event.preventDefault();
        }, { once: true });
        scratch.focus();
    });
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyV');
    await page.keyboard.up('Control');
    return page.evaluate(() => {
        const scratch = document.getElementById('ClipboardScratch');
        const pasted = scratch.dataset.pasted;
        scratch.remove();
        return pasted ?? null;
    });
}

export function CliPath() {
    return process.env.BRELVANE_CLI ?? resolve('build/cli/brelvane-cli');
}

// Runs brelvane-cli on `input` (in the folder `cwd`, or the current one) and
// resolves to its exit code and its outputs.
export function RunCli(args, input, { cwd } = {}) {
    return new Promise((done, fail) => {
        const child = spawn(CliPath(), args, { cwd, stdio: ['pipe', 'pipe', 'pipe'] });
        const out = [];
        const err = [];
        child.stdout.on('data', (chunk) => out.push(chunk));
        child.stderr.on('data', (chunk) => err.push(chunk));
        child.on('error', fail);
        child.on('close', (code) => done({ code, stdout: Buffer.concat(out), stderr: Buffer.concat(err).toString('utf8') }));
        // A run that ends before reading all of its input (a usage error, a
        // --help) closes the pipe: its exit code and outputs are the answer.
        child.stdin.on('error', (error) => { if (error.code !== 'EPIPE') fail(error); });
        child.stdin.end(Buffer.from(input, 'utf8'));
    });
}

// Runs brelvane-cli's RunCli on each of `cases` ({args, input}) in one
// process of web_cli_cases started in the folder `cwd`, and resolves to their
// exit codes and outputs, as RunCli's.
export function RunCliCases(cases, { cwd } = {}) {
    const helper = process.env.BRELVANE_CLI_CASES ?? resolve('build/tests/web_cli_cases');
    const field = (text) => {
        const bytes = Buffer.from(text, 'utf8');
        return [Buffer.from(`${bytes.length}\n`), bytes];
    };
    const request = Buffer.concat(cases.flatMap(({ args, input }) =>
        [Buffer.from(`${args.length}\n`), ...args.flatMap(field), ...field(input)]));
    return new Promise((done, fail) => {
        const child = spawn(helper, [], { cwd, stdio: ['pipe', 'pipe', 'inherit'] });
        const out = [];
        child.stdout.on('data', (chunk) => out.push(chunk));
        child.on('error', fail);
        child.on('close', (code) => {
            if (code !== 0) {
                fail(new Error(`web_cli_cases ended with ${code}`));
                return;
            }
            const answer = Buffer.concat(out);
            let at = 0;
            const line = () => {
                const end = answer.indexOf(0x0a, at);
                const text = answer.subarray(at, end).toString('latin1');
                at = end + 1;
                return Number(text);
            };
            const bytes = () => {
                const size = line();
                at += size;
                return answer.subarray(at - size, at);
            };
            const results = cases.map(() => {
                const exit = line();
                return { code: exit, stdout: bytes(), stderr: bytes().toString('utf8') };
            });
            if (at !== answer.length) fail(new Error(`web_cli_cases wrote ${answer.length - at} bytes too many`));
            else done(results);
        });
        // web_cli_cases reads every case; if it ends early its exit code says why.
        child.stdin.on('error', (error) => { if (error.code !== 'EPIPE') fail(error); });
        child.stdin.end(request);
    });
}

// Does `action` (a press of the generate button) and waits until the page
// has shown the run: the output drawn, then the declarations box and the
// link, then the error box if the run failed.
export async function AfterRun(page, action) {
    await page.evaluate(() => {
        window.runShown = new Promise((resolve) =>
            document.addEventListener('brelvane-shown', resolve, { once: true }));
    });
    await action();
    await page.evaluate(() => window.runShown);
}
