// The style file beside the window: the text of a .brelvane, typed, pasted or
// opened from a file, which the generator reads as brelvane-cli reads the
// file, and its error shown at its line.

const kStyleFileOption = 'file';

const StyleFile = {
    // The text and what the box shows of an opened file: until the box is
    // edited, the run takes the file's own text, its line breaks included
    // (a text box turns each into LF).
    opened: null,
};

function StyleTextBox() {
    return document.getElementById('StyleText');
}

// The style text that the next run takes.
function StyleFileText() {
    const shown = StyleTextBox().value;
    return StyleFile.opened !== null && StyleFile.opened.shown === shown ? StyleFile.opened.text : shown;
}

function ChooseStyleFile(text) {
    StyleTextBox().value = text;
    StyleFile.opened = null;
    document.querySelector(`input[name="StylePreset"][value="${kStyleFileOption}"]`).checked = true;
}

function HideStyleError() {
    const shown = document.getElementById('StyleError');
    shown.hidden = true;
    shown.textContent = '';
}

// Shows the message of a refused style text under its box and selects the
// line where it was refused, from its column on.
function ShowStyleError(message, line, column) {
    const shown = document.getElementById('StyleError');
    shown.textContent = message;
    shown.hidden = false;
    if (line === null) return;
    const box = StyleTextBox();
    const lines = box.value.split('\n');
    if (line >= lines.length) return;
    let start = 0;
    for (let at = 0; at < line; ++at) start += lines[at].length + 1;
    // The column counts characters, the box code units.
    const before = [...lines[line]].slice(0, column).join('').length;
    box.focus();
    box.setSelectionRange(start + before, start + lines[line].length);
    const lineHeight = parseFloat(getComputedStyle(box).lineHeight) || 13;
    box.scrollTop = Math.max(0, line * lineHeight - box.clientHeight / 2);
}

// Reads the chosen file as brelvane-cli reads a .brelvane: its bytes in UTF-8,
// a byte-order mark kept for the generator to skip.
async function OpenStyleFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    let text;
    try {
        text = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
    } catch {
        ShowStyleError(`${file.name} : le fichier n'est pas en UTF-8 valide`, null, null);
        return;
    }
    ChooseStyleFile(text);
    StyleFile.opened = { text, shown: StyleTextBox().value };
    HideStyleError();
    ShowStatus(`${file.name} : ${bytes.length} octets.`);
}

function ConnectStyleFileHandlers() {
    const picker = document.getElementById('StyleFile');
    document.getElementById('OpenStyleFile').addEventListener('click', () => picker.click());
    picker.addEventListener('change', () => {
        if (picker.files.length > 0) OpenStyleFile(picker.files[0]);
        picker.value = '';
    });
    StyleTextBox().addEventListener('input', () => {
        document.querySelector(`input[name="StylePreset"][value="${kStyleFileOption}"]`).checked = true;
    });
}
