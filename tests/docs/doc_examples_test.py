#!/usr/bin/env python3
"""Runs the examples of the README and the user guide and checks that they give what the text
says.

Every indented code block of README.md and docs/*.md (the generated reference aside) is taken:
- a script block (lines "<tick> <action> ...") runs headless to one tick past its last action;
  it must run cleanly and write the files its actions name, and no picture it takes may show
  the splash screen unless its name says so;
- a command block runs line by line in one folder per chapter, in the chapter's order, with
  orbis-sim and orbis-link the programs under test; after a "$ command" line, the lines up to
  the next one are its expected output ("..." stands for anything);
- commands that need a window, a network, a serial device, root, a build or a long run are
  listed as not run here, with the reason (other tests cover them).

    doc_examples_test.py ORBIS_SIM ORBIS_LINK SOURCE_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SIM, LINK, ROOT = (os.path.realpath(a) for a in sys.argv[1:4])
SCRIPT_LINE = re.compile(r"^(0x[0-9a-fA-F]+|[0-9]+) [a-z]+( |$)")
OUTPUTS = re.compile(r"^(?:0x[0-9a-fA-F]+|[0-9]+) (screenshot|display|state|texts) (\S+)")

# Commands not run here, by what they need: (pattern, reason).
NOT_RUN = [
    (r"^(sudo |apt-get|dpkg )", "installs system packages"),
    (r"^(bash scripts/|cmake |ctest|fuzz/run|\./fuzz|build/fuzz/|\.ci/)", "a build or set-up (run by CI and the tests themselves)"),
    (r"soak", "the hour-long soak"),
    (r"chromium", "a browser (the web_page test)"),
    (r"(--udp|/dev/udp|--sim-feed( |$)|--sim-feed-bind| record )",
     "a network peer (the link tests)"),
    (r"--serial|--list-ports", "a serial device (the serial tests)"),
    (r"^tcpdump", "a packet analyser"),
    (r"import \S+\.pcapng?\b", "a capture made by another program (the pcap tests)"),
]
# Lines that make a whole block depend on what runs beside it.
BACKGROUND = re.compile(r"&\s*$|&\s+\w+=|\$!|wait %|socat ")

failures = []
ran = []


def fail(where, message):
    failures.append(f"{where}: {message}")


def blocks(path):
    """The indented code blocks of a Markdown file, split at blank lines, with the prose around
    each: (line number, lines without the indentation, prose before, prose after)."""
    lines = open(path, encoding="utf-8").read().split("\n")
    out, prose, last, i = [], [], [], 0
    while i < len(lines):
        if lines[i].startswith("    ") and (i == 0 or lines[i - 1].strip() == ""):
            while i < len(lines) and (lines[i].startswith("    ") or lines[i].strip() == ""):
                if lines[i].strip() == "":
                    i += 1
                    continue
                start, body = i + 1, []
                while i < len(lines) and lines[i].startswith("    "):
                    body.append(lines[i][4:])
                    i += 1
                out.append([start, body, " ".join(prose or last), ""])
                prose, last = [], []
        else:
            if lines[i].strip() and out and not out[-1][3]:
                j = i
                while j < len(lines) and lines[j].strip() and not lines[j].startswith("    "):
                    j += 1
                out[-1][3] = " ".join(lines[i:j])
            if lines[i].strip():
                prose.append(lines[i])
            elif prose:
                prose, last = [], prose
            i += 1
    return out


COMMAND = re.compile(r"^(\$ |orbis-sim(\s|$)|orbis-link(\s|$)|\.?/?build/|printf |cmp |grep |python3 |cat |echo |"
                     r"\{ |bash |sudo |cmake |ctest|fuzz/run|chromium|socat |sleep |kill |wait |"
                     r"dpkg |apt-get |man )")
PLACEHOLDER = re.compile(r"(^|\s)[\[(]?([A-Z][A-Z:_]{2,}|N|X)[\])]?(\s|$)|\[--")
FILE_NAME = re.compile(r"`([\w.-]+\.(?:script|txt))`")


def is_commands(body):
    code = [l for l in body if l.strip() and not l.startswith("#")]
    return bool(code) and COMMAND.match(code[0]) is not None


def is_script(body):
    code = [l for l in body if l.strip() and not l.lstrip().startswith("#")]
    return bool(code) and all(SCRIPT_LINE.match(l) for l in code)


def run_script(where, body, folder):
    """A script block: runs, writes what it names, and shows no splash screen by mistake."""
    extra, last = [], 0
    for line in body:
        m = SCRIPT_LINE.match(line)
        if m:
            last = max(last, int(m.group(1), 0))
        o = OUTPUTS.match(line)
        if o and o.group(1) == "screenshot" and "splash" not in o.group(2):
            extra.append(f"{line.split()[0]} state {o.group(2)}.check.json")
    path = os.path.join(folder, "example.script")
    with open(path, "w") as f:
        f.write("\n".join(body + extra) + "\n")
    ran.append(f"{where}: the script ({len(body)} lines)")
    r = subprocess.run([SIM, "--headless", "--script", path, "--ticks", str(last + 1)],
                       cwd=folder, capture_output=True, text=True, timeout=300)
    if r.returncode != 0 or r.stderr:
        fail(where, f"script exits {r.returncode}: {r.stderr.strip()}")
        return
    for line in body:
        o = OUTPUTS.match(line)
        if o and not os.path.exists(os.path.join(folder, o.group(2))):
            fail(where, f"script did not write {o.group(2)}")
    for line in extra:
        state = json.load(open(os.path.join(folder, line.split()[2])))
        if state["page"]["system_screen"] is not None:
            fail(where, f"the picture {line.split()[2][:-11]} shows a start-up screen, not a page")


def not_run_reason(command):
    for pattern, reason in NOT_RUN:
        if re.search(pattern, command):
            return reason
    if re.match(r"^(\./)?(build/release/)?orbis-sim\b", command) and "--headless" not in command \
            and not re.search(r"--(help|version|print-settings)\b", command):
        return "the window (the window tests)"
    return None


def matches(expected, got):
    pattern = "".join(".*" if part == "..." else re.escape(part)
                      for part in re.split(r"(\.\.\.)", expected))
    return re.fullmatch(pattern, got, re.S) is not None


def run_commands(where, body, folder, env, skipped):
    """A command block: '$ ' lines with their output, or plain command lines (heredocs whole)."""
    prompt = any(l.startswith("$ ") for l in body)
    # A block with a background process is not run at all: its lines run beside each other.
    if any(BACKGROUND.search(line) for line in body):
        skipped.append(f"{where}: {body[0]}  (processes side by side, with its block)")
        return
    i = 0
    while i < len(body):
        line = body[i]
        if prompt and not line.startswith("$ "):
            i += 1
            continue
        command = line[2:] if prompt else line
        i += 1
        # A heredoc or a continued line runs with the lines that belong to it.
        heredoc = re.search(r"<<'?(\w+)'?", command)
        if heredoc:
            while i < len(body) and body[i] != heredoc.group(1):
                command += "\n" + body[i]
                i += 1
            command += "\n" + heredoc.group(1)
            i += 1
        while (command.endswith("\\") or command.rstrip().endswith("|") or
               (i < len(body) and body[i].startswith(" ") and not prompt) or
               command.count("{ ") > command.count("; }")) and i < len(body):
            command = (command[:-1] if command.endswith("\\") else command) + "\n" + body[i]
            i += 1
        expected = []
        if prompt:
            while i < len(body) and not body[i].startswith("$ "):
                expected.append(body[i])
                i += 1
        text = "\n".join(re.sub(r"\s+#\s.*$", "", part) for part in command.split("\n"))
        if not text.strip() or text.lstrip().startswith("#"):
            continue
        reason = not_run_reason(text)
        # A device that is not there, with the message it gives, runs anywhere.
        if reason and reason.startswith("a serial") and expected and "--list-ports" not in text:
            reason = None
        if PLACEHOLDER.search(text.splitlines()[0]):
            reason = "a synopsis"
        if reason:
            skipped.append(f"{where}: {text.splitlines()[0]}  ({reason})")
            continue
        ran.append(f"{where}: {text.splitlines()[0]}")
        r = subprocess.run(["bash", "-c", "set -o pipefail; " + text], cwd=folder, env=env,
                           capture_output=True, text=True, timeout=300)
        got = r.stdout + r.stderr if expected and not r.stdout else r.stdout
        if expected:
            if not matches("\n".join(expected).strip(), got.strip()):
                fail(where, f"{text.splitlines()[0]}\n  expected: {expected}\n  got: {got.strip()}")
        elif r.returncode != 0:
            fail(where, f"{text.splitlines()[0]} exits {r.returncode}: {r.stderr.strip()}")


def chapter(path, skipped):
    name = os.path.relpath(path, ROOT)
    folder = tempfile.mkdtemp(prefix="doc-example-")
    try:
        # The commands find the programs by name, in build/release/ and the guide's scripts.
        bindir = os.path.join(folder, ".bin")
        os.makedirs(bindir)
        os.makedirs(os.path.join(folder, "build", "release"))
        for tool, exe in (("orbis-sim", SIM), ("orbis-link", LINK)):
            os.symlink(exe, os.path.join(bindir, tool))
            os.symlink(exe, os.path.join(folder, "build", "release", tool))
        os.symlink(os.path.join(ROOT, "docs"), os.path.join(folder, "docs"))
        env = dict(os.environ, PATH=bindir + os.pathsep + os.environ["PATH"])
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        found = blocks(path)
        # First the files the text shows (a script, a recording), under the name the prose
        # around them or the command after them gives.
        for k, (start, body, before, after) in enumerate(found):
            if is_commands(body):
                continue
            names = FILE_NAME.findall(before) + FILE_NAME.findall(after)
            if k + 1 < len(found) and is_commands(found[k + 1][1]):
                names += re.findall(r"(?:--script|--sim-feed-file|--replay) ([\w.-]+)",
                                    " ".join(found[k + 1][1]))
            for file_name in names:
                target = os.path.join(folder, file_name)
                if not os.path.exists(target):
                    with open(target, "w") as f:
                        f.write("\n".join(body) + "\n")
        for start, body, _, _ in found:
            where = f"{name}:{start}"
            if is_script(body):
                run_script(where, body, folder)
            elif is_commands(body):
                run_commands(where, body, folder, env, skipped)
        return folder
    except BaseException:
        shutil.rmtree(folder, ignore_errors=True)
        raise


def main():
    skipped = []
    pages = [os.path.join(ROOT, "README.md")] + sorted(
        os.path.join(ROOT, "docs", f) for f in os.listdir(os.path.join(ROOT, "docs"))
        if f.endswith(".md") and f != "reference.md")
    folders = {}
    for page in pages:
        folders[page] = chapter(page, skipped)
    # The README's top: its first block is the two set-up commands, and CI runs the second.
    top = [re.sub(r"\s+#.*$", "", l) for l in blocks(pages[0])[0][1]]
    if top != ["bash scripts/run-sim.sh", "bash scripts/run-tests.sh"]:
        fail("README.md", f"the first block is not the two set-up commands: {top}")
    elif "bash scripts/run-tests.sh" not in open(os.path.join(ROOT, ".ci/run")).read():
        fail(".ci/run", "does not run the README's test command")
    # The README's first run writes the picture at its top.
    first = os.path.join(folders[pages[0]], "first-run.png")
    if not os.path.exists(first):
        fail("README.md", "the first headless example wrote no first-run.png")
    elif open(first, "rb").read() != open(os.path.join(ROOT, "docs/images/first-run.png"), "rb").read():
        fail("README.md", "the first headless example does not give the picture at the top")
    for folder in folders.values():
        shutil.rmtree(folder, ignore_errors=True)
    for line in ran:
        print("ran:", line)
    for line in skipped:
        print("not run here:", line)
    for line in failures:
        print("FAIL:", line)
    print(f"{len(pages)} pages: {len(ran)} examples run, {len(failures)} failures, "
          f"{len(skipped)} commands not run here")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
