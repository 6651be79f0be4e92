" Vim with ALE as the client of brelvane-lsp: the README's linter definition,
" then for a file with LF and one with CR LF breaks: change a few lines, run
" ALE's own :ALECodeAction on the selected declaration lines, pick each
" Brelvane action at its prompt, save, and compare the saved file with
" brelvane-cli's output for the same lines; a failing block offers the action
" that shows its error and marks its line.
" Run: vim -N -u NONE -i NONE -n -es -S vim_ale_client.vim, with BRELVANE_LSP,
" BRELVANE_CLI, TEST_FOLDER and ALE_FOLDER in the environment;
" BRELVANE_TIME_LINES asks for one timed run instead of the cases.
set nocompatible encoding=utf-8
" The README's set-up, with the server's path of the build.
let &runtimepath = $ALE_FOLDER . ',' . &runtimepath
filetype plugin on
call ale#linter#Define('cpp', {
\   'name': 'brelvane', 'lsp': 'stdio', 'executable': $BRELVANE_LSP, 'command': '%e',
\   'project_root': {buffer -> fnamemodify(bufname(buffer), ':p:h')},
\ })
runtime plugin/ale.vim
let g:ale_linters = {'cpp': ['brelvane']}
let g:ale_lint_on_text_changed = 'never'

let s:failures = 0
function! s:Check(holds, message) abort
  if !a:holds
    let s:failures += 1
    call writefile(['FAIL: ' . a:message], '/dev/stderr', 'a')
  endif
endfunction

let s:titles = {
\   'builder': 'Générer la classe TSample (C++Builder)',
\   'standard': 'Générer la classe TSample (Standard)',
\   'cleaned': 'Nettoyer les déclarations',
\   'failure': "Impossible de générer la classe TSample : Erreur de vérification d'étendue (ligne 2)",
\}
" Declarations from line 4 on, which C++ reads too; the clef is in comments.
let s:original = ['// 𝄞 Déclarations', '#pragma once', '', 'int  Count;',
\   'TStrings * Items;', '/* 𝄞 */ char **Buf;', 'unsigned int Size', '// fin 𝄞']
" The reason of the Qt style's refusal of a line that C++ does not read, as
" line 2 of the block of s:RefusedCase.
let s:refused_reason = 'caractère non admis dans une déclaration hors des commentaires et des chaînes (ligne 2, colonne 8)'
let s:titles.refused = 'Impossible de générer la classe TSample : ' . s:refused_reason

" ALE asks for the number of the action at its prompt: the one titled
" s:wanted is typed, and the offered titles are kept. ALE's own file is read
" first, so that it does not define the prompt again when it is first used.
runtime autoload/ale/util.vim
let s:wanted = ''
let s:offered = []
function! ale#util#Input(message, value, ...) abort
  let s:offered = map(filter(split(a:message, "\n"), 'v:val =~# ''^\d\+) '''),
  \   'substitute(v:val, ''^\d\+) '', "", "")')
  let l:index = index(s:offered, s:wanted)
  return l:index < 0 ? '' : string(l:index + 1)
endfunction

" ALE shows a server's message through this function: what it shows is kept.
let s:shown = []
function! ale#util#ShowMessage(string, ...) abort
  call add(s:shown, a:string)
endfunction

" Checks that the lines of a saved file are the expected ones; else names the
" first line that differs.
function! s:CheckLines(name, saved, expected) abort
  if a:saved ==# a:expected
    return
  endif
  let l:line = 0
  while l:line < len(a:saved) && l:line < len(a:expected) && a:saved[l:line] ==# a:expected[l:line]
    let l:line += 1
  endwhile
  call s:Check(0, printf('%s: saved file of %d lines, expected %d; line %d is %s, expected %s',
  \   a:name, len(a:saved), len(a:expected), l:line + 1, strtrans(get(a:saved, l:line, '(none)')),
  \   strtrans(get(a:expected, l:line, '(none)'))))
endfunction

" brelvane-cli's output for the lines, as the lines readfile() gives: its
" standard output, without the notes it writes on standard error.
function! s:CliOutput(lines, action, eol) abort
  let l:declarations = $TEST_FOLDER . '/declarations.txt'
  let l:separator = a:eol is# 'dos' ? "\r" : ''
  call writefile(map(copy(a:lines), 'v:val . l:separator') + [''], l:declarations, 'b')
  let l:command = [$BRELVANE_CLI, '--class', 'TSample', '--eol', a:eol is# 'dos' ? 'crlf' : 'lf']
  let l:command += a:action is# 'cleaned' ? ['--cleaned'] : ['--style', a:action]
  let l:errors = $TEST_FOLDER . '/cli-errors.txt'
  let l:output = system(join(map(l:command + [l:declarations], 'shellescape(v:val)'))
  \   . ' 2>' . shellescape(l:errors))
  call s:Check(v:shell_error == 0, 'brelvane-cli runs: ' . l:output . join(readfile(l:errors), "\n"))
  return l:output
endfunction

" Selects lines first to last (1-based) and picks the action titled `title`;
" waits for the buffer to change, unless `changes` is 0.
function! s:Pick(first, last, title, changes = 1) abort
  let s:wanted = a:title
  let s:offered = []
  let l:tick = b:changedtick
  execute 'normal! ' . a:first . 'GV' . a:last . "G\<Esc>"
  '<,'>ALECodeAction
  call s:WaitFor(a:changes ? {-> b:changedtick != l:tick} : {-> !empty(s:offered)})
  call s:Check(index(s:offered, a:title) >= 0,
  \   'ALE offers ' . a:title . ' among ' . string(s:offered))
  call s:Check(!a:changes || b:changedtick != l:tick, 'the action changes the buffer')
endfunction

" Waits up to ten seconds for the condition to hold; whether it held.
function! s:WaitFor(Condition) abort
  let l:waited = 0
  while !a:Condition() && l:waited < 10000
    sleep 5m
    let l:waited += 5
  endwhile
  return a:Condition()
endfunction

function! s:MarkedLines() abort
  return map(copy(get(get(g:ale_buffer_info, bufnr(''), {}), 'loclist', [])), 'v:val.lnum')
endfunction

" A failing block: the action titled with the error shows it and marks its
" line in ALE's list, until the line is fixed.
function! s:FailingCase(name) abort
  silent %delete _
  call setline(1, ['int Count;', 'char *', 'int Size;'])
  let s:shown = []
  call s:Pick(1, 3, s:titles.failure, 0)
  call s:Check(s:offered ==# [s:titles.failure, s:titles.cleaned],
  \   a:name . ': a failing block offers ' . string(s:offered))
  call s:Check(s:WaitFor({-> match(s:shown, '\V' . escape(s:titles.failure, '\')) >= 0}),
  \   a:name . ': the error is shown: ' . string(s:shown))
  call s:Check(s:WaitFor({-> s:MarkedLines() ==# [2]}),
  \   a:name . ': line 2 is marked: ' . string(s:MarkedLines()))
  call setline(2, 'char *Name')
  ALELint
  call s:Check(s:WaitFor({-> empty(s:MarkedLines())}),
  \   a:name . ': the fixed line is no longer marked: ' . string(s:MarkedLines()))
endfunction

" A block whose line 2 the split styles read and C++ refuses: the Qt action's
" place holds the action titled with its reason, which changes nothing, shows
" that title and marks line 2, then line 1 once the lines are swapped, until
" the character C++ refuses is taken out; the split styles' actions and the
" clean-up still give brelvane-cli's text.
function! s:RefusedCase(name, path, action, eol) abort
  let l:block = ['int Count;', 'char **𝄞Buf;']
  let l:offered = [s:titles.builder, s:titles.standard, s:titles.cleaned, s:titles.refused]
  silent %delete _
  call setline(1, l:block)
  let s:shown = []
  call s:Pick(1, 2, s:titles.refused, 0)
  call s:Check(s:offered ==# l:offered, a:name . ': a line that C++ refuses offers ' . string(s:offered))
  call s:Check(s:WaitFor({-> match(s:shown, '\V' . escape(s:titles.refused, '\') . '\$') >= 0}),
  \   a:name . ': the Qt style''s reason is shown: ' . string(s:shown))
  call s:Check(s:WaitFor({-> s:MarkedLines() ==# [2]}),
  \   a:name . ': the refused line 2 is marked: ' . string(s:MarkedLines()))
  call s:Check(getline(1, '$') ==# l:block, a:name . ': the explanation changes nothing')
  " ALE sends the whole text: the marked block stays lines 1 and 2.
  call setline(1, [l:block[1], l:block[0]])
  ALELint
  call s:Check(s:WaitFor({-> s:MarkedLines() ==# [1]}),
  \   a:name . ': the refused line moved to line 1 has the mark: ' . string(s:MarkedLines()))
  call setline(1, 'char **Buf;')
  ALELint
  call s:Check(s:WaitFor({-> empty(s:MarkedLines())}),
  \   a:name . ': the line C++ reads is no longer marked: ' . string(s:MarkedLines()))
  silent %delete _
  call setline(1, l:block)
  call s:Pick(1, 2, s:titles[a:action])
  call s:Check(s:offered ==# l:offered, a:name . ': a line that C++ refuses offers ' . string(s:offered))
  silent write
  call s:CheckLines(a:name . ', refused line', readfile(a:path, 'b'),
  \   split(s:CliOutput(l:block, a:action, a:eol), "\n", 1))
endfunction

function! s:Stop() abort
  call ale#lsp#StopAll()
endfunction

function! s:RunCase(eol, action) abort
  let l:name = a:eol . ', ' . a:action
  let l:folder = $TEST_FOLDER . '/' . a:eol . '-' . a:action
  call mkdir(l:folder, 'p')
  let l:path = l:folder . '/TSample.h'
  let l:separator = a:eol is# 'dos' ? "\r" : ''
  call writefile(map(copy(s:original), 'v:val . l:separator') + [''], l:path, 'b')
  execute 'silent edit! ' . fnameescape(l:path)
  call s:Check(&fileformat is# a:eol, l:name . ': file format ' . &fileformat)
  " Changes: inside a line after the clef, a new line, and the first line.
  call setline(6, substitute(getline(6), 'Buf', 'Buffer', ''))
  call append(6, 'TList* Parts;')
  call setline(1, substitute(getline(1), 'Déclarations', 'Membres', ''))
  let l:lines = getline(1, '$')
  call s:Pick(4, 8, s:titles[a:action])
  silent write
  let l:expected = map(l:lines[0:2], 'v:val . l:separator')
  \   + split(s:CliOutput(l:lines[3:7], a:action, a:eol), "\n", 1)[0:-2]
  \   + map(l:lines[8:], 'v:val . l:separator') + ['']
  call s:CheckLines(l:name, readfile(l:path, 'b'), l:expected)
  call s:RefusedCase(l:name, l:path, a:action, a:eol)
  call s:FailingCase(l:name)
  call s:Stop()
  silent bwipeout!
endfunction

function! s:Time(count) abort
  let l:folder = $TEST_FOLDER . '/timing'
  call mkdir(l:folder, 'p')
  let l:path = l:folder . '/TSample.h'
  let l:lines = map(range(1, a:count), '"int Member" . v:val . ";"')
  call writefile(l:lines + [''], l:path, 'b')
  execute 'silent edit! ' . fnameescape(l:path)
  let l:start = reltime()
  call s:Pick(1, a:count, s:titles.builder)
  call writefile([printf('Vim with ALE: %d lines applied in %.3f s', a:count,
  \   reltimefloat(reltime(l:start)))], '/dev/stderr', 'a')
  silent write
  call s:CheckLines('timing', readfile(l:path, 'b'),
  \   split(s:CliOutput(l:lines, 'builder', 'unix'), "\n", 1))
  call s:Stop()
endfunction

try
  if $BRELVANE_TIME_LINES !=# ''
    call s:Time(str2nr($BRELVANE_TIME_LINES))
  else
    for s:eol in ['unix', 'dos']
      for s:action in ['builder', 'standard', 'cleaned']
        call s:RunCase(s:eol, s:action)
      endfor
    endfor
  endif
catch
  call s:Check(0, 'the script ran to its end: ' . v:exception . ' at ' . v:throwpoint)
endtry
call writefile([s:failures == 0 ? 'all cases passed' : s:failures . ' checks failed'],
\   '/dev/stderr', 'a')
execute s:failures == 0 ? 'qall!' : 'cquit!'
