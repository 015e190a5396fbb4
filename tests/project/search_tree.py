#!/usr/bin/env python3
"""Writes project trees for the project-search tests.

search_tree.py fixed ROOT   the hand-made tree the table tests expect
search_tree.py random ROOT SEED N   N projects in random folders, with
    random words in their notes and comments (no header values)
"""
import os
import random
import struct
import sys

REC = 440


def header_file(path, values):
    """MULT.H80: a header word, then 440-byte records (index, live flag,
    name, value text of up to 32 characters)."""
    out = struct.pack('<h', len(values) - 1)
    for i, (live, value) in enumerate(values):
        rec = bytearray(REC)
        struct.pack_into('<h', rec, 0, i)
        rec[2] = ord('0' if live else '1')
        rec[3:3 + 8] = b'PROJECT\0'
        v = value.encode('latin-1')[:32]
        rec[23:23 + len(v)] = v
        out += bytes(rec)
    with open(path, 'wb') as f:
        f.write(out)


def project(folder, notes=None, comments=None, values=None):
    os.makedirs(folder, exist_ok=True)
    if values is not None:
        header_file(os.path.join(folder, 'MULT.H80'), values)
    for i, text in (notes or {}).items():
        with open(os.path.join(folder, 'HDRNOTE%d.TXT' % i), 'w', newline='\r\n') as f:
            f.write(text + '\n')
    if comments is not None:
        with open(os.path.join(folder, 'COMMENTS.TXT'), 'w', newline='\r\n') as f:
            f.write(comments + '\n')


def fixed(root):
    # the text only in the fifth header note, in capitals
    project(os.path.join(root, 'ALPHA.DIR'), notes={1: 'first note', 5: 'Roof by ZEPHYR Ltd'},
            values=[(True, 'Alpha school'), (True, 'Main Street 1')])
    # "QRS" in characters 30-32 of a header value; a dead record holds "DEAD"
    project(os.path.join(root, 'beta.dir'), values=[(True, 'x' * 29 + 'QRS'), (False, 'DEAD')],
            comments='nothing here')
    # a project inside a project folder is never found
    project(os.path.join(root, 'GAMMA.DIR'), comments='gamma')
    project(os.path.join(root, 'GAMMA.DIR', 'NESTED.DIR'), comments='BLUEBIRD')
    # a plain sub-folder with a project, and a link back up (a loop)
    project(os.path.join(root, 'sub', 'Delta.DIR'), comments='the BLUEBIRD house')
    os.symlink('..', os.path.join(root, 'sub', 'loop'))
    # a file named like a project folder
    with open(os.path.join(root, 'FILE.DIR'), 'w') as f:
        f.write('BLUEBIRD zephyr')


WORDS = ['oak', 'elm', 'ash', 'fir', 'yew', 'bay', 'box', 'fig']


def rand(root, seed, n):
    r = random.Random(seed)
    folders = [root]
    for i in range(n):
        if r.random() < 0.2:
            parent = r.choice(folders)
            sub = os.path.join(parent, 'd%d' % i)
            os.makedirs(sub, exist_ok=True)
            folders.append(sub)
        parent = r.choice(folders)
        name = '%s%d.%s' % (r.choice(WORDS), i, r.choice(['DIR', 'dir', 'Dir']))
        notes = {k: ' '.join(r.choice(WORDS) for _ in range(3)) for k in range(1, 6) if r.random() < 0.3}
        comments = ' '.join(r.choice(WORDS).upper() for _ in range(2)) if r.random() < 0.5 else None
        project(os.path.join(parent, name), notes=notes, comments=comments)


if __name__ == '__main__':
    if sys.argv[1] == 'fixed':
        fixed(sys.argv[2])
    else:
        rand(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
