# bash completion for tabrelo-cli
_tabrelo_cli() {
    local cur prev words cword
    _init_completion -s 2>/dev/null || {
        cur="${COMP_WORDS[COMP_CWORD]}"
        prev="${COMP_WORDS[COMP_CWORD - 1]}"
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    }
    case "$prev" in
        --settings)
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        --template)
            COMPREPLY=($(compgen -f -X '!*.@(dbf|DBF|Dbf)' -- "$cur") $(compgen -d -- "$cur"))
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W "plain markup ansi json" -- "$cur"))
            return
            ;;
    esac
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case "${words[i]}" in
            structure | check | repair | show | group)
                command="${words[i]}"
                break
                ;;
            --settings | --format | --template) ((i++)) ;;
        esac
    done
    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "--settings --format --template --help --version" -- "$cur"))
        return
    fi
    case "$command" in
        "")
            COMPREPLY=($(compgen -W "structure check repair show group" -- "$cur"))
            ;;
        group)
            COMPREPLY=($(compgen -d -- "$cur"))
            ;;
        *)
            # Table files, in either letter case, and folders to walk into.
            COMPREPLY=($(compgen -f -X '!*.@(dbf|DBF|Dbf)' -- "$cur") $(compgen -d -- "$cur"))
            ;;
    esac
}
complete -o filenames -F _tabrelo_cli tabrelo-cli
