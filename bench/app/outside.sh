# Sourced first by the app benches, with the bench's arguments. Outside the
# virtual display it builds the window-manager helpers (bench/app/wm_*.c:
# WM_ICONIFY minimizes a window, WM_CLOSE closes it, as a window manager
# does) and runs the bench again inside Xvfb at 1920 x 1080 with a throwaway
# keyring, then exits with its status; inside it returns, and the bench
# shifts the --inside marker off. Needs `root`.
if [ "${1:-}" != --inside ]; then
  command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v cc >/dev/null || {
    echo "$(basename "$0" .sh): needs xvfb-run, xdotool and cc (scripts/setup.sh installs them)"; exit 2; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cc -O2 -o "$work/wm_iconify" "$root/bench/app/wm_iconify.c" -lX11 || exit 2
  cc -O2 -o "$work/wm_close" "$root/bench/app/wm_close.c" -lX11 || exit 2
  WM_ICONIFY="$work/wm_iconify" WM_CLOSE="$work/wm_close" TMPDIR="$work" "$root/testing/with-keyring.sh" \
    xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$0" --inside "$@"
  exit $?
fi
