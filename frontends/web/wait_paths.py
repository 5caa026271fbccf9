#!/usr/bin/env python3
"""The functions of the browser program that can be on the stack while it waits for the page's
next event: the only ones that ASYNCIFY needs to instrument.

Usage: wait_paths.py MODULE.wat WAIT_IMPORT > LIST

MODULE.wat is the module as ASYNCIFY sees it (linked and optimized the same way, nothing
instrumented, function names kept), in binaryen's text form. A function can wait when it calls
the wait import or a function that can wait. Calls are followed as the module makes them:
  - a direct call, to its callee;
  - an invoke_* import (a call in a try block or with a cleanup: the page's script calls the
    table's entry), to that entry when its index is a constant, else to every table entry of the
    invoke's signature;
  - call_indirect (a virtual call, a std::function), to every table entry of its signature (the
    engine traps on any other).
The list is wider than the stacks the program really makes, never narrower. Each name is
written as a pattern: the characters that the module's names escape (parentheses, commas,
spaces) and dots (which the optimizer reads as spaces) become '*', so that the list needs no
quoting on its way to the optimizer.
"""
import re
import sys
from collections import defaultdict

LETTERS = {'v': (), 'i': ('i32',), 'j': ('i64',), 'f': ('f32',), 'd': ('f64',)}


def signature(text):
    params = re.findall(r'\(param (?:\$\S+ )?([^)]*)\)', text)
    results = re.findall(r'\(result ([^)]*)\)', text)
    return tuple(' '.join(params).split()), tuple(' '.join(results).split())


def invoke_signature(name):
    code = name.split('invoke_', 1)[1]
    return tuple(p for ch in code[1:] for p in LETTERS[ch]), LETTERS[code[0]]


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: wait_paths.py MODULE.wat WAIT_IMPORT')
    lines = open(sys.argv[1], encoding='utf-8').read().split('\n')
    wait = sys.argv[2]
    types = {}
    sigs = {}
    table = []
    edges = defaultdict(set)     # function -> functions it may call
    indirect = defaultdict(set)  # function -> signatures it calls through the table
    current = None
    for i, line in enumerate(lines):
        m = re.match(r'^ \(type \$(\S+) \(func(.*)\)\)$', line)
        if m:
            types[m.group(1)] = signature(m.group(2))
            continue
        m = re.match(r'^ \(func \$(\S+)(.*)$', line)
        if m:
            current = m.group(1)
            sigs[current] = signature(m.group(2))
            continue
        m = re.match(r'^ \(elem \(i32\.const (\d+)\) (.*)\)$', line)
        if m:
            base = int(m.group(1))
            table.extend([None] * (base - len(table)))
            table[base:] = [n.lstrip('$') for n in m.group(2).split()]
            continue
        if current is None:
            continue
        if 'return_call' in line:
            sys.exit('wait_paths.py: tail calls are not followed: ' + line.strip())
        for callee in re.findall(r'\(call \$([^\s)]+)', line):
            if 'invoke_' in callee:
                index = re.match(r'^\(i32\.const (\d+)\)', lines[i + 1].strip())
                if index:
                    edges[current].add(int(index.group(1)))
                else:
                    indirect[current].add(invoke_signature(callee))
            else:
                edges[current].add(callee)
        for t in re.findall(r'\(call_indirect (?:\$\S+ )?\(type \$(\S+)\)', line):
            indirect[current].add(types[t])
    if wait not in {c for cs in edges.values() for c in cs}:
        sys.exit('wait_paths.py: nothing calls ' + wait)
    by_signature = defaultdict(set)
    for name in table:
        if name is not None:
            by_signature[sigs.get(name)].add(name)
    callers = defaultdict(set)
    for caller in sigs:
        callees = {table[c] if isinstance(c, int) else c for c in edges[caller]}
        for s in indirect[caller]:
            callees |= by_signature[s]
        for callee in callees:
            callers[callee].add(caller)
    waits = set()
    todo = [wait]
    while todo:
        for caller in callers[todo.pop()]:
            if caller not in waits:
                waits.add(caller)
                todo.append(caller)
    # A name that an earlier pattern already matches is left out: the optimizer warns of a
    # pattern that matched nothing new.
    kept = []
    for pattern, name in sorted((re.sub(r'(\\[0-9a-f]{2}|\.)+', '*', n), n) for n in waits):
        if any(matcher.fullmatch(name) for _, matcher in kept):
            continue
        kept.append((pattern, re.compile('.*'.join(map(re.escape, pattern.split('*'))))))
    for pattern, _ in kept:
        print(pattern)


if __name__ == '__main__':
    main()
