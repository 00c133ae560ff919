#!/usr/bin/env python3
"""Checks tabrelo-cli --format json output: every line one JSON object, the shapes the manual
page describes, and a closing object that agrees with the lines before it and the exit status.

usage: check_json_lines.py OUTPUT_FILE EXIT_STATUS single|group
Prints what is wrong and exits 1, or exits 0.
"""
import json
import sys

FINDING = {"type": str, "record": int, "field": str, "field_number": int, "code": int, "old": str, "new": str,
           "message": str}
SUMMARY = {"type": str, "command": str, "file": str, "opened": bool, "header_fatal": bool, "header_errors": int,
           "header_warnings": int, "name_errors": int, "type_errors": int, "errors": int, "rejected": int,
           "repaired": bool, "findings": int, "exit_status": int, "report": list}
TABLE = {"type": str, "path": str, "examined": bool, "header_fatal": bool, "issue_code": str, "records": int,
         "errors": int, "header_errors": int, "header_warnings": int, "rejected": int, "repaired": bool,
         "repaired_file": str, "backup_copy": bool, "listed": bool, "marks": dict}
TOTALS = {"type": str, "processed": int, "listed": int, "with_errors": int, "fatal": int, "data_errors": int,
          "header_errors": int, "header_warnings": int, "warnings_only": int, "repaired": int, "not_examined": int,
          "repairs_not_done": int, "unreadable_folders": int, "stopped": bool, "exit_status": int}
MARKS = ("fatal", "data", "header", "warning", "repaired")


def shape_errors(obj, shape):
    errors = [f"missing {k}" for k in shape if k not in obj]
    errors += [f"{k} is {type(obj[k]).__name__}" for k, t in shape.items() if k in obj and type(obj[k]) is not t]
    errors += [f"unexpected {k}" for k in obj if k not in shape]
    return errors


def check(lines, status, kind):
    objects = []
    for number, line in enumerate(lines, 1):
        try:
            obj = json.loads(line)
        except ValueError as e:
            return [f"line {number} is not JSON ({e}): {line[:200]!r}"]
        if not isinstance(obj, dict):
            return [f"line {number} is not an object"]
        objects.append(obj)
    if not objects:
        return ["no output"]
    body, closing = objects[:-1], objects[-1]
    problems = []
    if kind == "single":
        problems += [f"closing: {e}" for e in shape_errors(closing, SUMMARY)]
        for i, obj in enumerate(body, 1):
            problems += [f"finding {i}: {e}" for e in shape_errors(obj, FINDING)]
            if "<^" in obj.get("message", ""):
                problems.append(f"finding {i}: colour marks in the message")
        if closing.get("findings") != len(body):
            problems.append(f"closing counts {closing.get('findings')} findings, {len(body)} printed")
        if not all(isinstance(line, str) for line in closing.get("report", [])):
            problems.append("report holds a non-text line")
    else:
        problems += [f"closing: {e}" for e in shape_errors(closing, TOTALS)]
        for i, obj in enumerate(body, 1):
            problems += [f"table {i}: {e}" for e in shape_errors(obj, TABLE)]
            marks = obj.get("marks", {})
            if sorted(marks) != sorted(MARKS) or not all(isinstance(v, str) for v in marks.values()):
                problems.append(f"table {i}: marks {marks}")
        if closing.get("processed") != len(body):
            problems.append(f"totals count {closing.get('processed')} tables, {len(body)} printed")
    if closing.get("exit_status") != status:
        problems.append(f"closing says exit status {closing.get('exit_status')}, the program gave {status}")
    return problems


def main():
    path, status, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with open(path, "rb") as f:
        raw = f.read()
    if raw and not raw.endswith(b"\n"):
        print("output does not end with a line break")
        return 1
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        print(f"output is not UTF-8: {e}")
        return 1
    problems = check(text.splitlines(), status, kind)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
