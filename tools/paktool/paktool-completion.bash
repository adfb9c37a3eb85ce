# bash completion for paktool: subcommands, then each subcommand's options and files.
_paktool() {
  local cur prev command
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  command=${COMP_WORDS[1]}
  local commands="list get create put delete dump module brand reg data sync horoscope help"
  if [[ $COMP_CWORD -eq 1 ]]; then
    COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
    return
  fi
  case $prev in
    --format) COMPREPLY=($(compgen -W "text tsv json" -- "$cur")); return ;;
    --compression) COMPREPLY=($(compgen -W "0 2" -- "$cur")); return ;;
    --scrambling) COMPREPLY=($(compgen -W "0 1" -- "$cur")); return ;;
    --text) return ;;
  esac
  local options="-h --help -q --quiet"
  case $command in
    help) COMPREPLY=($(compgen -W "$commands" -- "$cur")); return ;;
    list) options+=" --format" ;;
    get) options+=" -o" ;;
    create) options+=" --compression --scrambling --force" ;;
    put) options+=" --file --text" ;;
    reg) [[ $COMP_CWORD -eq 2 ]] && { COMPREPLY=($(compgen -W "import export delete" -- "$cur")); return; }
         options+=" -o" ;;
    sync) options+=" --keep-empty-editions" ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -o filenames -F _paktool paktool
