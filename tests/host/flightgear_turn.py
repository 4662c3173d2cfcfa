#!/usr/bin/env python3
"""FlightGear flies the instrument through a banked turn.

FlightGear runs headless (Xvfb, its own D-Bus session) with its two flight-bag outputs; a relay
on loopback passes every sentence on to orbis-sim's feed and keeps the last of each kind. Once
the aircraft is banked and turning, the relay stops passing sentences on, and the instrument's
next --state (the script writes one every half second) must show FlightGear's attitude,
heading, position and altitude as last sent. Skipped (status 77) where FlightGear, Xvfb or D-Bus
are missing.

Usage: flightgear_turn.py ORBIS_SIM [AIRPORT]
"""
import glob
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
START_LIMIT_S = 240  # FlightGear takes about a minute to start under Xvfb
TURN_LIMIT_S = 120  # and its aircraft banks within a minute of flying
TURNING_FOR_S = 4.0
STATE_EVERY_TICKS = 25


def fgfs_binary():
    for candidate in (os.environ.get("FGFS"), "/usr/games/fgfs", shutil.which("fgfs")):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return None


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def fields(sentence):
    return [float(v) for v in sentence.strip().split(",")[1:]]


def fail(message, fg_log=None):
    print("FAIL: " + message)
    if fg_log and os.path.exists(fg_log):
        with open(fg_log, errors="replace") as f:
            print("FlightGear's last lines:\n" + "".join(f.readlines()[-15:]))
    sys.exit(1)


def stop(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def relay_until_turning(relay, sim_port, fg, fg_log):
    """Passes sentences on until the aircraft has banked and turned for a while."""
    last = {}
    counts = {"XGPS": 0, "XATT": 0}
    started = time.monotonic()
    first_sentence = None
    turning_since = None
    heading_then = None
    relay.settimeout(1.0)
    while True:
        now = time.monotonic()
        if fg.poll() is not None:
            fail("FlightGear ended with status %d" % fg.returncode, fg_log)
        if first_sentence is None and now - started > START_LIMIT_S:
            fail("no sentence from FlightGear in %d s" % START_LIMIT_S, fg_log)
        if first_sentence is not None and now - first_sentence > TURN_LIMIT_S:
            fail("the aircraft did not bank and turn within %d s: %s" % (TURN_LIMIT_S, last))
        try:
            data, _ = relay.recvfrom(2048)
        except socket.timeout:
            continue
        text = data.decode("ascii", "replace")
        kind = text[:4]
        if kind not in counts:
            continue
        relay.sendto(data, ("127.0.0.1", sim_port))
        counts[kind] += 1
        last[kind] = text
        first_sentence = first_sentence or now
        if "XGPS" not in last or "XATT" not in last:
            continue
        speed = fields(last["XGPS"])[4]
        heading, _, roll = fields(last["XATT"])
        if abs(roll) < 10.0 or speed < 20.0:
            turning_since = None
            continue
        if turning_since is None:
            turning_since, heading_then = now, heading
        turned = abs((heading - heading_then + 180.0) % 360.0 - 180.0)
        if now - turning_since >= TURNING_FOR_S and turned >= 5.0 and kind == "XATT":
            print("relayed %d XGPS and %d XATT sentences; turned %.1f degrees in %.1f s"
                  % (counts["XGPS"], counts["XATT"], turned, now - turning_since))
            return last


def newest_state(directory, after):
    """The newest state file written after the relay stopped."""
    for _ in range(40):
        files = [f for f in glob.glob(os.path.join(directory, "state-*.json"))
                 if os.path.getmtime(f) > after]
        if files:
            time.sleep(0.1)  # the file is written whole (a rename), but let the write settle
            return max(files, key=os.path.getmtime)
        time.sleep(0.25)
    return None


def check(state, last):
    longitude, latitude, altitude_m, track, speed = fields(last["XGPS"])
    heading, pitch, roll = fields(last["XATT"])
    flight = state["flight"]
    ownship = state["link"]["ownship"]
    if ownship is None:
        return ["no ownship in the state: %s" % state["link"]]
    variation = ownship["track"] - ownship["magnetic_track"]
    problems = []

    def near(name, got, want, tolerance):
        if got is None or abs(got - want) > tolerance:
            problems.append("%s: the instrument has %s, FlightGear sent %s" % (name, got, want))

    near("bank", flight["bank"], roll, 0.05)
    near("pitch", flight["pitch"], pitch, 0.05)
    magnetic_to_true = (flight["heading"] + variation - heading + 180.0) % 360.0 - 180.0
    near("heading (true, by the ownship's variation)", magnetic_to_true, 0.0, 1.5)
    near("latitude", ownship["latitude"], latitude, 1e-4)
    near("longitude", ownship["longitude"], longitude, 1e-4)
    near("altitude (ft)", flight["altitude"], altitude_m / 0.3048, 1.0)
    near("track", ownship["track"], track, 1.5)  # a report's track has steps of 1.4 degrees
    if flight["demo"]:
        problems.append("the demo did not step aside (airspeed %s)" % flight["ias"])
    return problems


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    sim = sys.argv[1]
    airport = sys.argv[2] if len(sys.argv) > 2 else "KSFO"
    fgfs = fgfs_binary()
    missing = [name for name, found in (("fgfs", fgfs), ("xvfb-run", shutil.which("xvfb-run")),
                                        ("dbus-run-session", shutil.which("dbus-run-session")))
               if not found]
    if missing:
        print("%s not installed: skipped" % ", ".join(missing))
        return SKIP

    work = tempfile.mkdtemp(prefix="orbis-flightgear-")
    fg_log = os.path.join(work, "fgfs.log")
    relay = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    relay.bind(("127.0.0.1", 0))
    relay_port = relay.getsockname()[1]
    sim_port = free_udp_port()
    ticks = (START_LIMIT_S + TURN_LIMIT_S + 60) * 50
    with open(os.path.join(work, "states.txt"), "w") as script:
        for tick in range(STATE_EVERY_TICKS, ticks, STATE_EVERY_TICKS):
            script.write("%d state %s/state-%06d.json\n" % (tick, work, tick))
    sim_process = subprocess.Popen(
        [sim, "--headless", "--ticks", str(ticks), "--sim-feed", str(sim_port),
         "--sim-feed-bind", "127.0.0.1", "--script", os.path.join(work, "states.txt"), "--stats"],
        stdout=open(os.path.join(work, "stats.json"), "w"), start_new_session=True)
    target = "socket,out,%%d,127.0.0.1,%d,udp,%%s" % relay_port
    fg = subprocess.Popen(
        ["dbus-run-session", "--", "xvfb-run", "-a", fgfs,
         "--generic=" + target % (10, "foreflight-xatt"),
         "--generic=" + target % (1, "foreflight-xgps"),
         "--disable-sound", "--airport=" + airport, "--in-air", "--altitude=3000",
         "--heading=90", "--vc=100", "--roll=-25"],
        stdout=open(fg_log, "w"), stderr=subprocess.STDOUT, start_new_session=True)
    try:
        last = relay_until_turning(relay, sim_port, fg, fg_log)
        stopped = time.time()
        print("last XATT: %s; last XGPS: %s" % (last["XATT"].strip(), last["XGPS"].strip()))
        path = newest_state(work, stopped + 0.3)
        if path is None:
            fail("no state written after the relay stopped")
        with open(path) as f:
            state = json.load(f)
        problems = check(state, last)
        if problems:
            fail("; ".join(problems))
        flight = state["flight"]
        print("instrument at tick %d: bank %.1f, pitch %.1f, heading %.1f (magnetic), "
              "altitude %.0f ft, ias %.0f kt" % (state["tick"], flight["bank"], flight["pitch"],
                                                 flight["heading"], flight["altitude"],
                                                 flight["ias"]))
    finally:
        stop(fg)
        stop(sim_process)
        relay.close()
        shutil.rmtree(work, ignore_errors=True)
    print("flightgear test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
