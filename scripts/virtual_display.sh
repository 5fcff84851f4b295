# Starting a virtual X display for the checks that run the real program.
# Sourced by tests/ui/startup_test.sh and scripts/check_package.sh.

# Starts Xvfb on a display it picks itself (it writes the number to fd 3),
# logging into DIR/xvfb.log. Sets xvfb_pid, exports DISPLAY and unsets what
# would send Qt elsewhere. Returns 1 when no display came up within 10 s.
morvane_start_xvfb() {
  local dir=$1
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$dir/display" \
    >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $dir/display ]] && break
    sleep 0.1
  done
  [[ -s $dir/display ]] || return 1
  DISPLAY=":$(head -n1 "$dir/display")"
  export DISPLAY
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}
