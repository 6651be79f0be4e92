# fish completion for brelvane-cli: the options, the values of --style and
# --eol, files after -o, --source, --style-file and as the input.
complete -c brelvane-cli -s c -l class -x -d 'Name of the class'
complete -c brelvane-cli -s s -l style -x -a 'builder standard qt file' -d 'Generation style'
complete -c brelvane-cli -l style-file -r -F -d 'Style file to read'
complete -c brelvane-cli -l dump-style -d 'Write the effective style as a .brelvane file'
complete -c brelvane-cli -l cleaned -d 'Write the cleaned declarations instead of the class'
complete -c brelvane-cli -l eol -x -a 'crlf lf' -d 'Line breaks of the output'
complete -c brelvane-cli -s o -l output -r -F -d 'File to write'
complete -c brelvane-cli -l source -r -F -d 'Source file of the definitions'
complete -c brelvane-cli -l header-name -x -d "Name of the header in the source's #include"
complete -c brelvane-cli -s h -l help -d 'Show the help and exit'
complete -c brelvane-cli -l version -d 'Show the version and exit'
