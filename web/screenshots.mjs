// Takes the web page's pictures in FOLDER: web-page.png, the page after a run
// on the bundled example, widened with its toggle, web-error-box.png, the
// error box of a declaration that cannot be generated,
// web-style-error.png, a .brelvane beside the window refused at its line, and
// web-source-file.png, the header and the source of the Qt preset in their
// panes beside the window.
// Usage: node web/screenshots.mjs EXAMPLE FOLDER (scripts/screenshot-web)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { AfterRun, CloseBrowser, LaunchBrowser, OpenPage } from '../tests/web/browser.mjs';

const [example, folder] = process.argv.slice(2);
const browser = await LaunchBrowser();
try {
    const page = await OpenPage(browser);
    await page.setViewport({ width: 1000, height: 640, deviceScaleFactor: 1 });
    await page.type('#Edit1', 'TSample');
    await page.keyboard.press('Enter');
    await page.keyboard.type(readFileSync(example, 'utf8').replace(/\r\n/g, '\n').trimEnd());
    await page.click('#Button2');
    await AfterRun(page, () => page.click('#Button1'));
    await page.mouse.move(0, 0);
    await page.screenshot({ path: join(folder, 'web-page.png') });

    await page.click('#Button2');
    await page.click('#Memo1', { clickCount: 3 });
    await page.$eval('#Memo1', (memo) => { memo.value = ''; });
    await page.type('#Memo1', 'int Count\nint *');
    await AfterRun(page, () => page.click('#Button1'));
    await page.waitForSelector('#ErrorBox[open]');
    await page.mouse.move(0, 0);
    await page.screenshot({ path: join(folder, 'web-error-box.png') });

    await page.keyboard.press('Enter');
    await page.$eval('#Memo1', (memo) => { memo.value = ''; });
    await page.type('#Memo1', 'int Count\nQString Nom');
    await page.type('#StyleText', 'BasedOnStyle: qt\nFieldPrefix: m_\nNoexcept: peut-être\n');
    await AfterRun(page, () => page.click('#Button1'));
    await page.mouse.move(0, 0);
    await page.screenshot({ path: join(folder, 'web-style-error.png') });

    await page.$eval('#Memo1', (memo) => { memo.value = ''; });
    await page.type('#Memo1', 'int Count\nQString Nom');
    await page.click('input[name="StylePreset"][value="qt"]');
    await AfterRun(page, () => page.click('#Button1'));
    await page.mouse.move(0, 0);
    await page.screenshot({ path: join(folder, 'web-source-file.png') });
    await page.close();
} finally {
    await CloseBrowser(browser);
}
