#!/usr/bin/env python3
"""wait_paths.py on a small module: which functions it finds on the stack of a wait.

Usage: wait_paths_test.py WAIT_PATHS_PY FIXTURE_WAT
"""
import subprocess
import sys

script, fixture = sys.argv[1:3]
found = subprocess.run([sys.executable, script, fixture, 'next_event'], check=True,
                       capture_output=True, text=True).stdout.split()

# (pattern, why it is or is not in the list)
cases = [
    ('pump*', True, 'calls the wait'),
    ('handler*int*', True, 'a table entry that calls a function that waits'),
    ('virtual_call', True, 'an indirect call of the handler\'s signature'),
    ('main', True, 'calls a function that waits'),
    ('guarded_handler', True, 'an invoke of the handler\'s table entry'),
    ('guarded_pointer', True, 'an invoke through a pointer, of the handler\'s signature'),
    ('ns::box*char*const**', True, 'a run of escaped characters becomes one *'),
    ('ns::box*char*const**1', False, 'the earlier pattern already matches it'),
    ('leaf*int*', False, 'waits for nothing'),
    ('leaf2*int*int*', False, 'waits for nothing'),
    ('guarded_leaf', False, 'an invoke of a table entry that does not wait'),
    ('virtual_call_of_another_signature', False, 'no entry of its signature waits'),
    ('guarded_pointer_of_another_signature', False, 'no entry of its signature waits'),
    ('unrelated', False, 'calls only a function that does not wait'),
    ('next_event', False, 'the wait itself is an import'),
]
failed = 0
for pattern, expected, why in cases:
    if (pattern in found) != expected:
        failed += 1
        print(f'FAIL {pattern}: expected {"in" if expected else "not in"} the list ({why})')
extra = set(found) - {p for p, e, _ in cases if e}
for pattern in sorted(extra):
    failed += 1
    print(f'FAIL {pattern}: in the list, not expected')

# A module whose functions never call the wait is refused rather than listing nothing.
refused = subprocess.run([sys.executable, script, fixture, 'no_such_import'],
                         capture_output=True, text=True)
if refused.returncode == 0:
    failed += 1
    print('FAIL a wait that nothing calls was accepted')

print(f'{len(cases) + 1 - failed} passed, {failed} failed')
sys.exit(1 if failed else 0)
