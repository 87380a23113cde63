#!/usr/bin/env bash
# listen.sh PORT...: another listener on 127.0.0.1 at those ports (each one it can bind) for up
# to 120 s, in the background; prints its pid once it listens on the first.
python3 -c 'import socket, sys, time
held = []
for port in sys.argv[1:]:
    s = socket.socket()
    # A port that a server left in TIME_WAIT is free to listen on.
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        s.bind(("127.0.0.1", int(port)))
        s.listen()
        held.append(s)
    except OSError:
        pass
time.sleep(120)' "$@" </dev/null >/dev/null 2>&1 &
tries=40
until (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null || [ "$tries" -eq 0 ]; do
  sleep 0.25
  tries=$((tries - 1))
done
echo $!
