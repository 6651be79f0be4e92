// The generator in WebAssembly as JavaScript sees it: a run kept in the
// generator's memory (createGenerator) and one call that returns its texts
// (generate). Texts cross as UTF-8; the output stays in the generator's
// memory until a line or a text of it is asked for.

// The texts of a run (RunText): the cleaned declarations, the class as one
// text, and the header and the source of a run that gives both.
const kCleanedDeclarations = 0;
const kOutput = 1;
const kHeader = 2;
const kSource = 3;
// The parts of the output that keep an index of their lines (OutputPart).
const kHeaderPart = 0;
const kSourcePart = 1;
const kLineBreaks = Object.freeze({ crlf: 0, lf: 1 });
const kUtf8Encoder = new TextEncoder();
const kUtf8Decoder = new TextDecoder('utf-8');
const kUtf16Decoder = new TextDecoder('utf-16le');

function LineBreakIndex(lineBreak) {
    if (Object.hasOwn(kLineBreaks, lineBreak)) return kLineBreaks[lineBreak];
    throw new RangeError(`fin de ligne inconnue : ${JSON.stringify(lineBreak)} (crlf ou lf)`);
}

// One generation run in the generator's memory, reused from run to run.
class GeneratorRun {
    constructor(module) {
        this.module = module;
        this.run = module._brelvane_run_create();
    }

    // Runs one generation in `style`: a preset's name ('builder', 'standard'
    // or 'qt') or else the text of a .brelvane. The cleaned declarations come
    // back as text, the member line that ended the run and, for a
    // declaration refused by a style reading C++, its column
    // (failedMemberLine and failedMemberColumn, from 0, the column in
    // characters, or null), and whether the style text was refused (styleRefused) and
    // where (failedStyleLine and failedStyleColumn, from 0, or null); the
    // output stays in the generator's memory (lineCount, Line, Text, Bytes),
    // and in a style with its definitions in a source file, the header and
    // the source too (hasSource, HeaderLines, SourceLines).
    Generate(className, declarations, style) {
        const m = this.module;
        const room = (className.length + declarations.length + style.length) * 3;
        const at = m._brelvane_run_input(this.run, room) >>> 0;
        // The memory may have grown: its view is taken after the call.
        const heap = m.HEAPU8.subarray(at, at + room);
        const name = kUtf8Encoder.encodeInto(className, heap);
        const typed = kUtf8Encoder.encodeInto(declarations, heap.subarray(name.written));
        const styleName = kUtf8Encoder.encodeInto(style, heap.subarray(name.written + typed.written));
        const succeeded = m._brelvane_run_generate(
            this.run, name.written, typed.written, styleName.written);
        const orNull = (place) => (place < 0 ? null : place);
        return {
            cleanedDeclarations: this.Text(kCleanedDeclarations, 'crlf'),
            failedMemberLine: orNull(m._brelvane_run_failed_member_line(this.run)),
            failedMemberColumn: orNull(m._brelvane_run_failed_member_column(this.run)),
            styleRefused: m._brelvane_run_style_refused(this.run) === 1,
            failedStyleLine: orNull(m._brelvane_run_failed_style_line(this.run)),
            failedStyleColumn: orNull(m._brelvane_run_failed_style_column(this.run)),
            error: succeeded ? null : this.ReadMessage(),
        };
    }

    ReadMessage() {
        const m = this.module;
        const at = m._brelvane_run_message(this.run) >>> 0;
        const end = m.HEAPU8.indexOf(0, at);
        return kUtf8Decoder.decode(m.HEAPU8.subarray(at, end));
    }

    // The bytes of a text of the last run (kCleanedDeclarations or kOutput) in
    // UTF-8, each CR LF written as `lineBreak` ('crlf' or 'lf'), copied out of
    // the generator's memory.
    Bytes(text, lineBreak) {
        const m = this.module;
        const size = m._brelvane_run_encode(this.run, text, LineBreakIndex(lineBreak)) >>> 0;
        const at = m._brelvane_run_encoded(this.run) >>> 0;
        const bytes = m.HEAPU8.slice(at, at + size);
        m._brelvane_run_release_encoded(this.run);
        return bytes;
    }

    Text(text, lineBreak) {
        const m = this.module;
        const size = m._brelvane_run_encode(this.run, text, LineBreakIndex(lineBreak)) >>> 0;
        const at = m._brelvane_run_encoded(this.run) >>> 0;
        const decoded = kUtf8Decoder.decode(m.HEAPU8.subarray(at, at + size));
        m._brelvane_run_release_encoded(this.run);
        return decoded;
    }

    // Whether the last run gave two texts, a header and a source.
    get hasSource() { return this.module._brelvane_run_has_source(this.run) === 1; }

    // The lines of the header and of the source of the last run, when it gave
    // both (line sources, as the output's lines below).
    HeaderLines() { return new PartLines(this.module, this.run, kHeaderPart); }

    SourceLines() { return new PartLines(this.module, this.run, kSourcePart); }

    // The lines of the output as one text: the pieces between its CR LFs,
    // the last possibly empty. With a source, the header's lines but its
    // last, empty one (the header ends with a CR LF), then the source's.
    OutputLines() {
        const header = this.HeaderLines();
        return this.hasSource ? new JoinedLines(header, this.SourceLines()) : header;
    }

    get lineCount() { return this.OutputLines().lineCount; }

    get longestLine() { return this.OutputLines().longestLine; }

    Line(line) { return this.OutputLines().Line(line); }

    // Lines [first, last) joined by `lineBreak` (a text, such as '\r\n').
    JoinLines(first, last, lineBreak) { return this.OutputLines().JoinLines(first, last, lineBreak); }
}

// A text's lines as the output view reads them: lineCount, longestLine,
// Line(i) and JoinLines(first, last, lineBreak).
class LineSource {
    JoinLines(first, last, lineBreak) {
        const lines = [];
        for (let line = first; line < last; ++line) lines.push(this.Line(line));
        return lines.join(lineBreak);
    }
}

// The lines of one part of the output in the generator's memory, read
// through the index of its lines.
class PartLines extends LineSource {
    constructor(module, run, part) {
        super();
        this.module = module;
        this.run = run;
        this.part = part;
    }

    get lineCount() { return this.module._brelvane_run_line_count(this.run, this.part) >>> 0; }

    get longestLine() { return this.module._brelvane_run_longest_line(this.run, this.part) >>> 0; }

    Line(line) {
        const m = this.module;
        const starts = (m._brelvane_run_line_starts(this.run, this.part) >>> 0) / 4;
        const output = (m._brelvane_run_output(this.run, this.part) >>> 0) / 2;
        const start = m.HEAPU32[starts + line];
        const end = m.HEAPU32[starts + line + 1] - 2;
        return kUtf16Decoder.decode(m.HEAPU16.subarray(output + start, output + end));
    }
}

// The lines of a text that ends with a CR LF followed by those of another:
// the first text's last, empty line is where the second one starts.
class JoinedLines extends LineSource {
    constructor(first, second) {
        super();
        this.first = first;
        this.second = second;
        this.firstCount = first.lineCount - 1;
    }

    get lineCount() { return this.firstCount + this.second.lineCount; }

    get longestLine() {
        const first = this.first.longestLine;
        const second = this.second.longestLine;
        return this.second.Line(second).length > this.first.Line(first).length
            ? this.firstCount + second : first;
    }

    Line(line) {
        return line < this.firstCount ? this.first.Line(line) : this.second.Line(line - this.firstCount);
    }
}

let generatorModule = null;

// Resolves to the generator's module, compiled once.
function LoadGenerator() {
    generatorModule ??= CreateGeneratorModule();
    return generatorModule;
}

// Resolves to a new run in the generator's memory.
async function createGenerator() {
    return new GeneratorRun(await LoadGenerator());
}

let sharedRun = null;

// Generates the class `className` from `declarations` in `style`: a preset's
// name ('builder', 'standard' or 'qt') or else the text of a .brelvane.
// Resolves to {cleanedDeclarations, output, header, source, failedMemberLine,
// failedMemberColumn, styleRefused, failedStyleLine, failedStyleColumn,
// error}: the texts with CR LF line breaks (output as one text; in a style
// with its definitions in a source file, header and source apart, the
// source's #include naming className and ".h", and else null), the failing
// member line and, for a declaration refused by a style reading C++, the
// column where it was refused, whether the style text was refused and where,
// counted from 0, the columns in characters (or null), and the error's
// message when the run failed (or null): for a refused declaration,
// brelvane-cli's, "reason (ligne de déclaration LINE, colonne COLUMN)",
// counted from 1.
async function generate(className, declarations, style = 'builder') {
    sharedRun ??= await createGenerator();
    const result = sharedRun.Generate(String(className), String(declarations), String(style));
    const two = sharedRun.hasSource;
    return {
        ...result,
        output: sharedRun.Text(kOutput, 'crlf'),
        header: two ? sharedRun.Text(kHeader, 'crlf') : null,
        source: two ? sharedRun.Text(kSource, 'crlf') : null,
    };
}
