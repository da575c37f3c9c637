# The accessibility session of the a11y_*.sh scripts: source after common.bash and
# desktops.bash. a11y_start brings up Xvfb with xfwm4, a private session bus and the
# accessibility bus on it, as a desktop does, and an English settings file (plus any lines
# given); a11y_python MODULE ARGS... runs the script's Python module beside it (the program
# folder, then ARGS as its arguments) in Debian's Python, which has the pyatspi binding.

A11Y_HELPERS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

a11y_start() {
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
        fail "Debian's python3-pyatspi is missing (scripts/setup-debian.sh desktops)"
    mkdir -p "$XDG_CONFIG_HOME/tintalex"
    printf '[chimes]\nlangue= 0\n' >"$XDG_CONFIG_HOME/tintalex/zvq123.ini"
    local line
    for line in "$@"; do echo "$line" >>"$XDG_CONFIG_HOME/tintalex/zvq123.ini"; done
    x11_start xfwm4
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress >/dev/null || fail "the accessibility bus did not start"
    # The sound chooser lists the current folder: the program's own, with its bell.
    cd "$BIN" || fail "no program folder $BIN"
}

a11y_python() {
    WORK=$WORK PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$A11Y_HELPERS \
        timeout 400 /usr/bin/python3 "$A11Y_HELPERS/$1" "$BIN" "${@:2}"
}
