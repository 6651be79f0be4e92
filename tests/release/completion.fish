# The fish completion of brelvane-cli, asked of fish itself with complete -C:
# options, the values of --style and --eol in both spellings, and files.
# Run as: fish --no-config completion.fish COMPLETION
source $argv[1]; or begin
    echo "cannot read $argv[1]"
    exit 1
end
set work (mktemp -d)
mkdir $work/sub
touch $work/decl.txt
cd $work

set passed 0
set failed 0
# fish 4 also offers the options that hold the typed word elsewhere than at
# their start (--dump-style for --st): only those that start with it are the
# completion's own answer.
function expect -a line wanted
    set -l word (string split ' ' -- "$line")[-1]
    set -l got (complete -C "$line" | string replace -r '\t.*' '' | string match -- "$word*" |
        env LC_ALL=C sort | string join ' ')
    if test "$got" = "$wanted"
        set passed (math $passed + 1)
    else
        set failed (math $failed + 1)
        echo "FAILED: '$line' completes to '$got', expected '$wanted'"
    end
end

expect 'brelvane-cli --st' '--style --style-file'
expect 'brelvane-cli --cl' '--class --cleaned'
expect 'brelvane-cli --style ' 'builder file qt standard'
expect 'brelvane-cli --style=' '--style=builder --style=file --style=qt --style=standard'
expect 'brelvane-cli -s s' 'standard'
expect 'brelvane-cli --eol=' '--eol=crlf --eol=lf'
expect 'brelvane-cli --class ' ''
expect 'brelvane-cli -o ' 'decl.txt sub/'
expect 'brelvane-cli --style-file ' 'decl.txt sub/'
expect 'brelvane-cli --output=d' '--output=decl.txt'
expect 'brelvane-cli --source=d' '--source=decl.txt'
expect 'brelvane-cli ' 'decl.txt sub/'
expect 'brelvane-cli -' '--class --cleaned --dump-style --eol --header-name --help --output --source --style --style-file --version -c -h -o -s'
cd /
rm -rf $work
echo "$passed passed, $failed failed"
test $failed -eq 0
