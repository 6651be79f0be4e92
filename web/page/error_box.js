// The error box: a modal dialog over the window with the error's message, the
// application's title, the stop icon and one OK button.

// The title of the window's application: its program's name, brelvane, with
// every character after the first in lower case.
const kApplicationTitle = 'brelvane';

// The message as the box shows it: a full stop is added when the message is
// not empty and its last character comes after "." in the character table.
function ErrorBoxText(message) {
    return message !== '' && message.charCodeAt(message.length - 1) > 46 ? `${message}.` : message;
}

// The box goes over the middle of the window, as the desktop's does.
function CentreOverWindow(box) {
    const window = document.getElementById('Frame').getBoundingClientRect();
    const size = box.getBoundingClientRect();
    box.style.margin = '0';
    box.style.left = `${Math.max(0, window.left + (window.width - size.width) / 2)}px`;
    box.style.top = `${Math.max(0, window.top + (window.height - size.height) / 2)}px`;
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
        CentreOverWindow(box);
        document.getElementById('ErrorBoxOk').focus();
    });
}
