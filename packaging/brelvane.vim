" :Brelvane NOM replaces the declarations of the buffer, or of the selected
" lines, by the class that brelvane-cli writes. When brelvane-cli fails the
" lines come back as they were and its message is shown.
function! s:Brelvane(first, last, name) abort
  execute a:first . ',' . a:last . '!brelvane-cli --eol lf --class ' . shellescape(a:name)
  if v:shell_error
    let l:message = join(getline("'[", "']"), ' ')
    silent undo
    echohl ErrorMsg | echomsg l:message | echohl None
  endif
endfunction
command! -range=% -nargs=1 Brelvane call s:Brelvane(<line1>, <line2>, <q-args>)
