#!/bin/sh
# Runs a test program on a virtual X server of its own (xvfb-run picks a free display), large
# enough for a 1600 x 1200 window, with SDL's X11 driver so that OpenGL (Mesa) can be had.
# Without xvfb-run the program runs as it is, and its tests say they skipped.
export SDL_VIDEODRIVER=x11
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp" "$@"
fi
exec "$@"
