#!/usr/bin/python3
"""Runs every terminal command of the user's guide as the guide writes it.

A command is a fenced block with the info string `sh` whose line starts with
`quorvel-console`. Just above it the guide carries an HTML comment, which a
reader of the rendered guide does not see, saying how the command ends:

    <!-- guide-test: status 0 stdout "N = 5" stderr "..." same "a.csv b.csv" -->

Each command runs with `sh` in one temporary folder holding a copy of
examples/, in the guide's order (a later command may read what an earlier one
wrote), with the built quorvel-console first on PATH. It must end with the
status the comment gives, print what the comment quotes on the stream it names,
and leave every file it names: the argument of each file-writing option and of
each `>` redirection, each one non-empty; `same` names two files (made by
this command or an earlier one) that must hold the same bytes.

Usage: guide_test.py GUIDE QUORVEL_CONSOLE EXAMPLES_DIR
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

# The options whose argument is a file the program writes.
WRITING_OPTIONS = ("--record", "--report", "--csv", "--angles", "--dxf", "--dat", "--stations")

MARK = re.compile(r"<!--\s*guide-test:(?P<spec>.*?)-->")
FENCE = re.compile(r"^```(?P<info>\S*)\s*$")


def commands(text):
    """(line number, command, mark text or None) for each console command."""
    found = []
    lines = text.split("\n")
    i = 0
    last_mark = None  # (line index, spec) of the last mark seen
    while i < len(lines):
        line = lines[i]
        m = MARK.search(line)
        if m:
            last_mark = (i, m.group("spec"))
        fence = FENCE.match(line)
        if fence:
            info = fence.group("info")
            body = []
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                body.append(lines[i])
                i += 1
            if info == "sh":
                start = i - len(body)
                for offset, cmd in enumerate(body):
                    if cmd.startswith("quorvel-console"):
                        # The mark belongs to the block right below it.
                        spec = last_mark[1] if last_mark and last_mark[0] == start - 2 else None
                        found.append((start + offset + 1, cmd, spec))
        i += 1
    return found


def parse_spec(spec):
    """The expected status and texts of a mark: {'status': int, 'stdout': str, ...}."""
    words = shlex.split(spec)
    expected = {}
    while words:
        key = words.pop(0)
        if not words:
            raise ValueError(f"'{key}' without a value")
        value = words.pop(0)
        if key == "status":
            expected["status"] = int(value)
        elif key in ("stdout", "stderr"):
            expected[key] = value
        elif key == "same":
            pair = value.split()
            if len(pair) != 2:
                raise ValueError("'same' wants two file names")
            expected[key] = pair
        else:
            raise ValueError(f"unknown key '{key}'")
    if "status" not in expected:
        raise ValueError("no status")
    return expected


def written_files(cmd):
    """The files the command names as written: option arguments and `>` targets."""
    words = shlex.split(cmd)
    files = []
    for k, word in enumerate(words):
        if word in WRITING_OPTIONS and k + 1 < len(words):
            files.append(words[k + 1])
        elif word.startswith(">") and not word.startswith(">&"):
            files.append(word[1:] if len(word) > 1 else words[k + 1])
    return files


def main():
    guide, console, examples = sys.argv[1:4]
    with open(guide, encoding="utf-8") as f:
        text = f.read()
    found = commands(text)
    failures = []
    if not found:
        failures.append("the guide has no quorvel-console command in an sh block")
    with tempfile.TemporaryDirectory(prefix="quorvel-guide-") as work:
        shutil.copytree(examples, os.path.join(work, "examples"))
        bin_dir = os.path.join(work, ".bin")
        os.mkdir(bin_dir)
        os.symlink(os.path.abspath(console), os.path.join(bin_dir, "quorvel-console"))
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""),
                   HOME=work, XDG_DATA_HOME=os.path.join(work, ".data"))
        for line_no, cmd, spec in found:
            where = f"{guide}:{line_no}: {cmd}"
            if spec is None:
                failures.append(f"{where}: no <!-- guide-test: ... --> line just above its block")
                continue
            try:
                expected = parse_spec(spec)
            except ValueError as e:
                failures.append(f"{where}: bad mark ({e})")
                continue
            files = written_files(cmd) if expected["status"] == 0 else []
            for name in files:
                if os.path.exists(os.path.join(work, name)) and not name.startswith("examples/"):
                    # An earlier command left it: this one must make it anew.
                    failures.append(f"{where}: '{name}' exists before the command runs")
            run = subprocess.run(["sh", "-c", cmd], cwd=work, env=env, capture_output=True, timeout=120)
            out = run.stdout.decode("utf-8", "replace")
            err = run.stderr.decode("utf-8", "replace")
            print(f"{where}\n  status {run.returncode}, {len(run.stdout)} bytes out, {len(run.stderr)} bytes err")
            if run.returncode != expected["status"]:
                failures.append(f"{where}: status {run.returncode}, the guide says {expected['status']}\n{err}")
            for stream, got in (("stdout", out), ("stderr", err)):
                if stream in expected and expected[stream] not in got:
                    failures.append(f"{where}: {stream} lacks '{expected[stream]}'")
            if expected["status"] == 0 and err and "stderr" not in expected:
                failures.append(f"{where}: wrote to standard error: {err}")
            for name in files:
                path = os.path.join(work, name)
                if not os.path.isfile(path) or os.path.getsize(path) == 0:
                    failures.append(f"{where}: did not write '{name}'")
            if "same" in expected:
                a, b = (os.path.join(work, name) for name in expected["same"])
                if not (os.path.isfile(a) and os.path.isfile(b)):
                    failures.append(f"{where}: cannot compare {expected['same']}: a file is missing")
                else:
                    with open(a, "rb") as fa, open(b, "rb") as fb:
                        if fa.read() != fb.read():
                            failures.append(f"{where}: {expected['same'][0]} and {expected['same'][1]} differ")
    for failure in failures:
        print("FAIL " + failure)
    if failures:
        return 1
    print(f"every command of {guide} ran as it says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
