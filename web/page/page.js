// The window as a page: the controls of TForm1 in the places of its layout
// table, the Enter key of the class-name box, Alt+G, the narrow/wide toggle,
// the error box, and beside the window the styles the window's option lacks
// (the Qt preset and a .brelvane, style_file.js), the header and the source
// of a style with its definitions in a source file in two panes,
// the copy and download of each text in the chosen line break and the state
// kept in the page's link.

// The layout at 96 pixels per inch, in the client area: left, top, width, height.
const kClientWidth = 320;
const kClientHeight = 547;
const kPlaces = {
    Label1: [8, 8, 89, 17],
    Label2: [8, 40, 73, 17],
    Edit1: [103, 8, 121, 21],
    Memo1: [103, 35, 186, 238],
    Button1: [8, 248, 75, 25],
    Memo2: [104, 288, 185, 251],
    RadioGroup1: [8, 177, 89, 65],
};
const kButton2Width = 16;
// The items of the radio group share the height below its caption.
const kItemLeft = 5;
const kItemsTop = 15;
const kItemHeight = 17;
// The window's frame, on each side.
const kFrameBorder = 4;

// The narrow/wide toggle: memo widths and the window's outer width.
const kNarrowMemoWidth = 186;
const kWideMemoWidth = 586;
const kNarrowWindowWidth = 328;
const kWideWindowWidth = 728;
const kWidenCaption = '>>';
const kNarrowCaption = '<<';

// A link's fragment longer than this is not kept: browsers cut long addresses.
const kMaxFragmentLength = 1000000;

const Form1 = {};
for (const name of ['Frame', 'TForm1', 'Label1', 'Label2', 'Edit1', 'Memo1', 'Button1', 'Memo2',
    'RadioGroup1', 'Button2', 'Status']) {
    Form1[name] = document.getElementById(name);
}
Form1.generator = null;
Form1.undoableCleanUp = null;
Form1.view = new LineView(Form1.Memo2);

// The two texts of a style with its definitions in a source file, beside the
// window: each pane's view and the id of its title.
const SourceFiles = {
    section: document.getElementById('SourceFiles'),
    Header: { view: new LineView(document.getElementById('HeaderText')), name: 'HeaderName' },
    Source: { view: new LineView(document.getElementById('SourceText')), name: 'SourceName' },
};
const kPaneNames = ['Header', 'Source'];

function SetPlace(element, [left, top, width, height]) {
    Object.assign(element.style, {
        left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px`,
    });
}

function PlaceControls() {
    Form1.Frame.style.width = `${kClientWidth + 2 * kFrameBorder}px`;
    Form1.TForm1.style.flexBasis = `${kClientHeight}px`;
    Form1.TForm1.style.width = '100%';
    for (const [name, place] of Object.entries(kPlaces)) SetPlace(Form1[name], place);
    // Button2 stays against the right edge at the full client height.
    Object.assign(Form1.Button2.style, {
        left: 'auto', right: '0px', top: '0px', width: `${kButton2Width}px`, height: '100%',
    });
    const items = Form1.RadioGroup1.querySelectorAll('.item');
    const height = kPlaces.RadioGroup1[3];
    const width = kPlaces.RadioGroup1[2];
    const slot = Math.floor((height - kItemsTop - 4) / items.length);
    items.forEach((item, i) => SetPlace(item, [kItemLeft, kItemsTop + i * slot +
        Math.floor((slot - kItemHeight) / 2), width - kItemLeft - 1, kItemHeight]));
}

// The style chosen beside the window (the Qt preset or the text of a
// .brelvane), or else the window's option.
function SelectedStyle() {
    const beside = document.querySelector('input[name="StylePreset"]:checked')?.value ?? '';
    if (beside === kStyleFileOption) return StyleFileText();
    return beside || (Form1.RadioGroup1.querySelector('input:checked')?.value ?? 'builder');
}

// Chooses a preset by its name, or else the text of a .brelvane.
function ChooseStyle(style) {
    if (!['builder', 'standard', 'qt'].includes(style)) {
        ChooseStyleFile(style);
        return;
    }
    const beside = style === 'qt' ? 'qt' : '';
    document.querySelector(`input[name="StylePreset"][value="${beside}"]`).checked = true;
    if (beside === '') Form1.RadioGroup1.querySelector(`input[value="${style}"]`).checked = true;
}

function SelectedLineBreak() {
    return document.querySelector('input[name="LineBreak"]:checked').value;
}

// A box's text as the generator reads it: every line break as CR LF.
function ToGeneratorText(boxText) {
    return boxText.replace(/\r\n|\r|\n/g, '\r\n');
}

// The next control after `from` in tab order that can take the focus,
// wrapping from the last control to the first.
function NextFocusableControl(from) {
    const controls = [...Form1.TForm1.querySelectorAll('input, textarea, button, [tabindex]')]
        .filter((control) => !control.disabled && control.getClientRects().length > 0);
    const at = controls.indexOf(from);
    return controls.length > 1 ? controls[(at + 1) % controls.length] : null;
}

function Edit1KeyDown(event) {
    if (event.key !== 'Enter' || event.isComposing) return;
    event.preventDefault();
    NextFocusableControl(Form1.Edit1)?.focus();
}

// Shows the cleaned declarations in the declarations box. Until the box is
// edited again, undo (Ctrl+Z) brings back the text that was typed: the
// browser's own undo of a whole replaced text costs seconds on long texts.
function ShowCleanedDeclarations(cleaned, typed) {
    Form1.Memo1.value = cleaned;
    Form1.undoableCleanUp = { cleaned, typed };
}

function Memo1KeyDown(event) {
    const undo = Form1.undoableCleanUp;
    if (undo === null || !(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey ||
        event.code !== 'KeyZ')
        return;
    if (Form1.Memo1.value === undo.cleaned) {
        event.preventDefault();
        Form1.Memo1.value = undo.typed;
    }
    Form1.undoableCleanUp = null;
}

// Selects the member line `memberLine` (from 0) of the declarations box,
// from its column `column` on (from 0, in characters).
function SelectMemberLine(memberLine, column = 0) {
    const memo = Form1.Memo1;
    const lines = memo.value.split('\n');
    if (memberLine >= lines.length) return;
    let start = 0;
    for (let line = 0; line < memberLine; ++line) start += lines[line].length + 1;
    // The column counts characters, the box code units.
    const before = [...lines[memberLine]].slice(0, column).join('').length;
    memo.focus();
    memo.setSelectionRange(start + before, start + lines[memberLine].length);
    const lineHeight = parseFloat(getComputedStyle(memo).lineHeight) || 13;
    memo.scrollTop = Math.max(0, memberLine * lineHeight - memo.clientHeight / 2);
}

// Resolves once the browser has drawn the next frame.
function NextFrame() {
    return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
}

// Runs one generation from the boxes as they stand, shows what it wrote, and
// the error box when it failed. The output is drawn first: the declarations
// box, a text box of the browser, lays out its whole text anew, which takes
// far longer than the run on long texts.
async function Button1Click(event) {
    const clickedAt = event?.timeStamp ?? performance.now();
    Form1.clickedAt = clickedAt;
    const generator = Form1.generator ?? await Form1.ready;
    const className = Form1.Edit1.value;
    const typedBox = Form1.Memo1.value;
    const typed = ToGeneratorText(typedBox);
    const style = SelectedStyle();
    const result = generator.Generate(className, typed, style);
    Form1.lastRun = result;
    Form1.view.SetSource(generator);
    ShowSourceFiles(generator);
    await NextFrame();
    Form1.clickToShown = performance.now() - clickedAt;
    // A run that failed without a member line (memory ran out) has no
    // declarations to show.
    if ((result.error === null || result.failedMemberLine !== null) &&
        result.cleanedDeclarations !== typed)
        ShowCleanedDeclarations(result.cleanedDeclarations.replaceAll('\r\n', '\n'), typedBox);
    KeepStateInLink(className, typedBox, style);
    HideStyleError();
    // A refused style text is shown beside the window, at its line: the
    // window's error box is for its own runs.
    if (result.styleRefused) {
        ShowStyleError(result.error, result.failedStyleLine, result.failedStyleColumn);
        document.dispatchEvent(new Event('brelvane-shown'));
        return;
    }
    document.dispatchEvent(new Event('brelvane-shown'));
    if (result.error !== null) {
        await ShowErrorBox(result.error);
        if (result.failedMemberLine !== null)
            SelectMemberLine(result.failedMemberLine, result.failedMemberColumn ?? 0);
    }
}

// Shows the header and the source of a run that gave both in their panes,
// titled with their files' names; hides the panes after any other run.
function ShowSourceFiles(generator) {
    const two = generator.hasSource;
    SourceFiles.section.hidden = !two;
    SourceFiles.Header.view.SetSource(two ? generator.HeaderLines() : kEmptySource);
    SourceFiles.Source.view.SetSource(two ? generator.SourceLines() : kEmptySource);
    for (const name of kPaneNames)
        document.getElementById(SourceFiles[name].name).textContent = two ? FileName(name) : '';
}

function Button2Click() {
    const narrow = Form1.Button2.textContent === kWidenCaption;
    const memoWidth = narrow ? kWideMemoWidth : kNarrowMemoWidth;
    Form1.Memo1.style.width = `${memoWidth}px`;
    Form1.Memo2.style.width = `${memoWidth}px`;
    Form1.Frame.style.width = `${narrow ? kWideWindowWidth : kNarrowWindowWidth}px`;
    Form1.Button2.textContent = narrow ? kNarrowCaption : kWidenCaption;
}

// The generator's text that each box or pane shows: the class as one text,
// the header and the source.
const kRunTexts = { Memo2: kOutput, Header: kHeader, Source: kSource };

// The bytes of a box's or a pane's text in the chosen line break, as copied
// and downloaded.
function TextOf(name, lineBreak) {
    if (name === 'Memo1') {
        const text = ToGeneratorText(Form1.Memo1.value);
        return lineBreak === 'lf' ? text.replaceAll('\r\n', '\n') : text;
    }
    return Form1.generator ? Form1.generator.Text(kRunTexts[name], lineBreak) : '';
}

function TextBytes(name, lineBreak = SelectedLineBreak()) {
    if (name === 'Memo1') return new TextEncoder().encode(TextOf(name, lineBreak));
    return Form1.generator ? Form1.generator.Bytes(kRunTexts[name], lineBreak) : new Uint8Array();
}

let pendingCopy = null;

// Puts `text` on the clipboard through the page's own copy event.
function CopyText(text) {
    pendingCopy = text;
    try {
        return document.execCommand('copy');
    } finally {
        pendingCopy = null;
    }
}

// The view whose element has the focus: the window's output box or a pane.
function FocusedView() {
    const focused = document.activeElement;
    if (focused === Form1.Memo2) return Form1.view;
    return kPaneNames.map((name) => SourceFiles[name].view).find((view) => view.element === focused) ?? null;
}

function OnCopy(event) {
    let text = pendingCopy;
    const view = FocusedView();
    if (text === null && view !== null && view.HasSelection())
        text = view.SelectedText(SelectedLineBreak() === 'lf' ? '\n' : '\r\n');
    if (text === null) return;
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
}

function FileBaseName() {
    const name = Form1.Edit1.value.replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_').trim();
    return name === '' || name === '.' || name === '..' ? 'Classe' : name;
}

// The name of the file that a box's or a pane's text is downloaded as.
function FileName(name) {
    if (name === 'Memo1') return `${FileBaseName()}-declarations.txt`;
    return `${FileBaseName()}${name === 'Source' ? '.cpp' : '.h'}`;
}

function DownloadText(name) {
    const bytes = TextBytes(name);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain;charset=utf-8' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = FileName(name);
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    ShowStatus(`${link.download} : ${bytes.length} octets.`);
}

function ShowStatus(text) {
    Form1.Status.textContent = text;
}

// The state of a run in the page's link, after the "#": never sent anywhere.
function KeepStateInLink(className, declarations, style) {
    // An encoded text is never shorter than the text itself.
    const fragment = className.length + declarations.length < kMaxFragmentLength
        ? new URLSearchParams({ classe: className, style, declarations }).toString() : null;
    if (fragment === null || fragment.length > kMaxFragmentLength) {
        history.replaceState(null, '', location.pathname + location.search);
        ShowStatus('Déclarations trop longues pour le lien de la page.');
        return;
    }
    history.replaceState(null, '', `#${fragment}`);
}

// Fills the boxes from the link and runs them; false when the link holds no run.
function RunStateFromLink() {
    if (location.hash.length <= 1) return false;
    const state = new URLSearchParams(location.hash.slice(1));
    if (!state.has('declarations')) return false;
    Form1.Edit1.value = state.get('classe') ?? '';
    Form1.Memo1.value = state.get('declarations');
    ChooseStyle(state.get('style') ?? 'builder');
    Button1Click();
    return true;
}

function OnKeyDown(event) {
    if (document.getElementById('ErrorBox').open) return;
    if (event.altKey && !event.ctrlKey && !event.metaKey && event.code === 'KeyG') {
        event.preventDefault();
        Form1.Button1.click();
    }
}

function ConnectHandlers() {
    Form1.Edit1.addEventListener('keydown', Edit1KeyDown);
    Form1.Memo1.addEventListener('keydown', Memo1KeyDown);
    Form1.Memo1.addEventListener('input', () => { Form1.undoableCleanUp = null; });
    Form1.Button1.addEventListener('click', Button1Click);
    Form1.Button2.addEventListener('click', Button2Click);
    document.addEventListener('keydown', OnKeyDown);
    document.addEventListener('copy', OnCopy);
    window.addEventListener('hashchange', RunStateFromLink);
    ConnectStyleFileHandlers();
    document.getElementById('ErrorBoxOk').addEventListener('click',
        () => document.getElementById('ErrorBox').close());
    for (const name of ['Memo1', 'Memo2', ...kPaneNames]) {
        document.getElementById(`Copy${name}`).addEventListener('click', () => {
            const copied = CopyText(TextOf(name, SelectedLineBreak()));
            ShowStatus(copied ? 'Copié dans le presse-papiers.' : 'Le navigateur a refusé la copie.');
        });
        document.getElementById(`Download${name}`).addEventListener('click', () => DownloadText(name));
    }
}

Form1.scriptStartedAt = scriptStartedAt;
// The generator compiles while the window is laid out.
Form1.ready = createGenerator().then((generator) => {
    Form1.generator = generator;
    Form1.readyAt = performance.now();
    document.documentElement.dataset.ready = 'true';
    RunStateFromLink();
    return generator;
});
PlaceControls();
ConnectHandlers();
Form1.view.SetSource(kEmptySource);
Form1.Edit1.focus();
Form1.controlsReadyAt = performance.now();
Form1.TextBytes = TextBytes;
Form1.ChooseStyle = ChooseStyle;
window.Form1 = Form1;
