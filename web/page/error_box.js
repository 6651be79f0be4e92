// The error box: a modal dialog over the window with the error's message, the
// application's title, the stop icon and one OK button.

const kApplicationTitle = 'Brelvane';

// The message as the box shows it: a full stop is added when the message is
// not empty and its last character comes after "." in the character table.
function ErrorBoxText(message) {
    return message !== '' && message.charCodeAt(message.length - 1) > 46 ? `${message}.` : message;
}

// Shows the box; resolves once it is closed (OK, Enter or Escape).
function ShowErrorBox(message) {
    const box = document.getElementById('ErrorBox');
    document.getElementById('ErrorBoxTitle').textContent = kApplicationTitle;
    document.getElementById('ErrorBoxText').textContent = ErrorBoxText(message);
    // A press beside the box, on the window it covers, leaves the focus on the box.
    const keepFocus = (event) => {
        if (event.target === box) event.preventDefault();
    };
    box.addEventListener('mousedown', keepFocus);
    return new Promise((resolve) => {
        box.addEventListener('close', () => {
            box.removeEventListener('mousedown', keepFocus);
            resolve();
        }, { once: true });
        box.showModal();
        document.getElementById('ErrorBoxOk').focus();
    });
}
