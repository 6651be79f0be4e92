// A read-only text box that draws only the lines it shows: its lines stay in
// a source (lineCount, Line(i), longestLine, JoinLines) and are read as they
// scroll into view. The caret, the selection, the keys and the mouse are
// those of a text box; the page copies SelectedText().

const kLineHeight = 13;
const kLinePadding = 2;
// Above this height the scroll range stands for the lines in proportion,
// since an element cannot be made as high as millions of lines.
const kMaxContentHeight = 8000000;
const kWordCharacter = /[\p{L}\p{N}_]/u;

const kEmptySource = Object.freeze({
    lineCount: 1,
    longestLine: 0,
    Line: () => '',
    JoinLines: () => '',
});

function ComparePositions(a, b) {
    return a.line === b.line ? a.column - b.column : a.line - b.line;
}

function IsLowSurrogate(text, column) {
    const unit = text.charCodeAt(column);
    return unit >= 0xdc00 && unit <= 0xdfff;
}

class LineView {
    constructor(element) {
        this.element = element;
        this.sizer = document.createElement('div');
        this.sizer.className = 'sizer';
        this.lines = document.createElement('div');
        this.lines.className = 'lines';
        this.caret = document.createElement('div');
        this.caret.className = 'caret';
        this.sizer.append(this.lines, this.caret);
        element.append(this.sizer);
        this.measure = document.createElement('canvas').getContext('2d');
        this.source = kEmptySource;
        this.anchor = { line: 0, column: 0 };
        this.position = { line: 0, column: 0 };
        this.goalX = null;
        this.contentWidth = 0;
        element.addEventListener('scroll', () => this.Draw());
        element.addEventListener('keydown', (event) => this.OnKeyDown(event));
        element.addEventListener('mousedown', (event) => this.OnMouseDown(event));
        element.addEventListener('dblclick', (event) => this.OnDoubleClick(event));
        element.addEventListener('focus', () => this.Draw());
        new ResizeObserver(() => this.Draw()).observe(element);
    }

    // Shows a new source from its first line, the caret at its start.
    SetSource(source) {
        this.source = source;
        this.anchor = { line: 0, column: 0 };
        this.position = { line: 0, column: 0 };
        this.goalX = null;
        this.measure.font = getComputedStyle(this.element).font;
        this.contentWidth = Math.ceil(this.TextWidth(source.Line(source.longestLine))) + 2 * kLinePadding + 1;
        this.sizer.style.height = `${this.ContentHeight()}px`;
        this.sizer.style.width = `${this.contentWidth}px`;
        this.element.scrollTop = 0;
        this.element.scrollLeft = 0;
        this.Draw();
    }

    ContentHeight() {
        return Math.min(this.source.lineCount * kLineHeight, kMaxContentHeight);
    }

    IsScaled() {
        return this.source.lineCount * kLineHeight > kMaxContentHeight;
    }

    VisibleLineCount() {
        return Math.max(1, Math.floor(this.element.clientHeight / kLineHeight));
    }

    // The first line drawn and where its top lies in the content.
    FirstLine() {
        const scrollTop = this.element.scrollTop;
        if (!this.IsScaled()) {
            const line = Math.floor(scrollTop / kLineHeight);
            return { line, top: line * kLineHeight };
        }
        const scrollRange = this.ContentHeight() - this.element.clientHeight;
        const lineRange = this.source.lineCount - this.VisibleLineCount();
        const line = scrollRange > 0 ? Math.round((scrollTop / scrollRange) * lineRange) : 0;
        return { line, top: scrollTop };
    }

    SelectionRange() {
        return ComparePositions(this.anchor, this.position) <= 0
            ? [this.anchor, this.position] : [this.position, this.anchor];
    }

    HasSelection() {
        return ComparePositions(this.anchor, this.position) !== 0;
    }

    // The selected text, its lines joined by `lineBreak`.
    SelectedText(lineBreak) {
        const [start, end] = this.SelectionRange();
        const first = this.source.Line(start.line);
        if (start.line === end.line) return first.slice(start.column, end.column);
        const middle = this.source.JoinLines(start.line + 1, end.line, lineBreak);
        const last = this.source.Line(end.line).slice(0, end.column);
        return [first.slice(start.column), ...(end.line > start.line + 1 ? [middle] : []), last]
            .join(lineBreak);
    }

    SelectAll() {
        const last = this.source.lineCount - 1;
        this.anchor = { line: 0, column: 0 };
        this.position = { line: last, column: this.source.Line(last).length };
        this.Draw();
    }

    TextWidth(text) {
        return this.measure.measureText(text).width;
    }

    // The column of `text` whose left edge lies nearest to `x`.
    ColumnAt(text, x) {
        let low = 0;
        let high = text.length;
        while (low < high) {
            const middle = (low + high + 1) >> 1;
            if (this.TextWidth(text.slice(0, middle)) <= x) low = middle;
            else high = middle - 1;
        }
        if (low < text.length) {
            const left = this.TextWidth(text.slice(0, low));
            const right = this.TextWidth(text.slice(0, low + 1));
            if (x - left > right - x) ++low;
        }
        if (low > 0 && low < text.length && IsLowSurrogate(text, low)) --low;
        return low;
    }

    Draw() {
        const { line: firstLine, top } = this.FirstLine();
        const lastLine = Math.min(this.source.lineCount, firstLine + this.VisibleLineCount() + 2);
        const [start, end] = this.SelectionRange();
        const drawn = document.createDocumentFragment();
        let widest = 0;
        for (let line = firstLine; line < lastLine; ++line) {
            const text = this.source.Line(line);
            const row = document.createElement('div');
            row.className = 'line';
            if (line < start.line || line > end.line || !this.HasSelection()) {
                row.textContent = text;
            } else {
                const from = line === start.line ? start.column : 0;
                const to = line === end.line ? end.column : text.length;
                const selected = document.createElement('span');
                selected.className = 'selected';
                // A selected line break shows as a space after the line.
                selected.textContent = text.slice(from, to) + (line < end.line ? ' ' : '');
                row.append(text.slice(0, from), selected, text.slice(to));
            }
            drawn.append(row);
            widest = Math.max(widest, text.length);
        }
        this.lines.replaceChildren(drawn);
        this.lines.style.top = `${top}px`;
        this.DrawCaret(firstLine, lastLine, top);
        // A drawn line may be wider than the longest by count of characters.
        const needed = this.lines.scrollWidth + 1;
        if (widest > 0 && needed > this.contentWidth) {
            this.contentWidth = needed;
            this.sizer.style.width = `${needed}px`;
        }
    }

    DrawCaret(firstLine, lastLine, top) {
        const { line, column } = this.position;
        if (line < firstLine || line >= lastLine) {
            this.caret.style.display = 'none';
            return;
        }
        const x = this.TextWidth(this.source.Line(line).slice(0, column));
        this.caret.style.display = '';
        this.caret.style.left = `${kLinePadding + x}px`;
        this.caret.style.top = `${top + (line - firstLine) * kLineHeight}px`;
    }

    // The text position under a point of the window.
    PositionAt(clientX, clientY) {
        const box = this.element.getBoundingClientRect();
        const border = this.element.clientTop;
        const { line: firstLine, top } = this.FirstLine();
        const y = clientY - box.top - border + this.element.scrollTop - top;
        const line = Math.max(0, Math.min(this.source.lineCount - 1,
            firstLine + Math.floor(y / kLineHeight)));
        const x = clientX - box.left - this.element.clientLeft + this.element.scrollLeft - kLinePadding;
        return { line, column: this.ColumnAt(this.source.Line(line), x) };
    }

    MoveTo(position, extend) {
        this.position = position;
        if (!extend) this.anchor = { ...position };
        this.ScrollToCaret();
        this.Draw();
    }

    ScrollToCaret() {
        const { line, column } = this.position;
        const element = this.element;
        const visible = this.VisibleLineCount();
        if (!this.IsScaled()) {
            const y = line * kLineHeight;
            if (y < element.scrollTop) element.scrollTop = y;
            else if (y + kLineHeight > element.scrollTop + element.clientHeight)
                element.scrollTop = y + kLineHeight - element.clientHeight;
        } else {
            const { line: firstLine } = this.FirstLine();
            if (line < firstLine || line >= firstLine + visible) {
                const target = line < firstLine ? line : line - visible + 1;
                const scrollRange = this.ContentHeight() - element.clientHeight;
                element.scrollTop = (target / (this.source.lineCount - visible)) * scrollRange;
            }
        }
        const x = kLinePadding + this.TextWidth(this.source.Line(line).slice(0, column));
        if (x < element.scrollLeft) element.scrollLeft = Math.max(0, x - 20);
        else if (x > element.scrollLeft + element.clientWidth - 4)
            element.scrollLeft = x - element.clientWidth + 20;
    }

    // The caret one character, word, line, page or text further.
    MovedPosition(key, ctrl) {
        const { line, column } = this.position;
        const text = this.source.Line(line);
        const lastLine = this.source.lineCount - 1;
        const onLine = (target, goalX) => {
            const clamped = Math.max(0, Math.min(lastLine, target));
            return { line: clamped, column: this.ColumnAt(this.source.Line(clamped), goalX) };
        };
        const goalX = this.goalX ?? this.TextWidth(text.slice(0, column));
        switch (key) {
            case 'ArrowLeft':
                if (ctrl) return this.WordStartBefore(line, column);
                if (column > 0) return { line, column: column - (IsLowSurrogate(text, column - 1) ? 2 : 1) };
                return line > 0 ? { line: line - 1, column: this.source.Line(line - 1).length } : { line, column };
            case 'ArrowRight':
                if (ctrl) return this.WordStartAfter(line, column);
                if (column < text.length) return { line, column: column + (IsLowSurrogate(text, column + 1) ? 2 : 1) };
                return line < lastLine ? { line: line + 1, column: 0 } : { line, column };
            case 'ArrowUp': return onLine(line - 1, goalX);
            case 'ArrowDown': return onLine(line + 1, goalX);
            case 'PageUp': return onLine(line - this.VisibleLineCount(), goalX);
            case 'PageDown': return onLine(line + this.VisibleLineCount(), goalX);
            case 'Home': return ctrl ? { line: 0, column: 0 } : { line, column: 0 };
            case 'End':
                return ctrl ? { line: lastLine, column: this.source.Line(lastLine).length }
                    : { line, column: text.length };
            default: return null;
        }
    }

    WordStartBefore(line, column) {
        if (column === 0) return line > 0 ? { line: line - 1, column: this.source.Line(line - 1).length } : { line, column };
        const text = this.source.Line(line);
        let at = column;
        while (at > 0 && !kWordCharacter.test(text[at - 1])) --at;
        while (at > 0 && kWordCharacter.test(text[at - 1])) --at;
        return { line, column: at };
    }

    WordStartAfter(line, column) {
        const text = this.source.Line(line);
        if (column >= text.length) return line < this.source.lineCount - 1 ? { line: line + 1, column: 0 } : { line, column };
        let at = column;
        while (at < text.length && kWordCharacter.test(text[at])) ++at;
        while (at < text.length && !kWordCharacter.test(text[at])) ++at;
        return { line, column: at };
    }

    OnKeyDown(event) {
        const ctrl = event.ctrlKey || event.metaKey;
        if (ctrl && !event.altKey && (event.key === 'a' || event.key === 'A')) {
            event.preventDefault();
            this.SelectAll();
            return;
        }
        const moved = this.MovedPosition(event.key, ctrl);
        if (!moved) return;
        event.preventDefault();
        const vertical = ['ArrowUp', 'ArrowDown', 'PageUp', 'PageDown'].includes(event.key) && !ctrl;
        if (vertical && this.goalX === null)
            this.goalX = this.TextWidth(this.source.Line(this.position.line).slice(0, this.position.column));
        if (!vertical) this.goalX = null;
        this.MoveTo(moved, event.shiftKey);
    }

    OnMouseDown(event) {
        if (event.button !== 0) return;
        // A press on a scroll bar is the scroll bar's.
        const box = this.element.getBoundingClientRect();
        if (event.clientX - box.left - this.element.clientLeft >= this.element.clientWidth ||
            event.clientY - box.top - this.element.clientTop >= this.element.clientHeight)
            return;
        event.preventDefault();
        this.element.focus({ preventScroll: true });
        this.goalX = null;
        this.MoveTo(this.PositionAt(event.clientX, event.clientY), event.shiftKey);
        const drag = (moveEvent) => {
            const top = box.top + this.element.clientTop;
            const bottom = top + this.element.clientHeight;
            if (moveEvent.clientY < top) this.element.scrollTop -= kLineHeight;
            else if (moveEvent.clientY > bottom) this.element.scrollTop += kLineHeight;
            const y = Math.max(top, Math.min(bottom - 1, moveEvent.clientY));
            this.MoveTo(this.PositionAt(moveEvent.clientX, y), true);
        };
        const release = () => {
            window.removeEventListener('mousemove', drag);
            window.removeEventListener('mouseup', release);
        };
        window.addEventListener('mousemove', drag);
        window.addEventListener('mouseup', release);
    }

    OnDoubleClick(event) {
        const { line, column } = this.PositionAt(event.clientX, event.clientY);
        const text = this.source.Line(line);
        let from = column;
        let to = column;
        while (from > 0 && kWordCharacter.test(text[from - 1])) --from;
        while (to < text.length && kWordCharacter.test(text[to])) ++to;
        this.anchor = { line, column: from };
        this.position = { line, column: to };
        this.Draw();
    }
}
