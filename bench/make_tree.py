#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Deterministic benchmark trees: the same seed always gives the same names, sizes and bytes.

  make_tree.py small DIR [--files N] [--seed S] [--empty]
                                                  N files of 1 B to 8 KiB in about N/50 folders
                                                  (--empty: the same names, no bytes)
  make_tree.py big DIR [--count N] [--mib M]      N files of M MiB each
  make_tree.py flat DIR [--files N]               N empty files in one folder, names of 20 characters
  make_tree.py touch DIR PERCENT --seed S         rewrite PERCENT % of the files, one second newer
  make_tree.py extra DIR PERCENT --seed S         add PERCENT % more files beside existing ones
"""
import argparse
import os
import random
import sys

FILES_PER_FOLDER = 50
TOP_FOLDERS = 20


def folder_names(count):
    """About count leaf folders spread over three levels (top, middle, leaf)."""
    per_top = max(1, -(-count // TOP_FOLDERS))
    middles = max(1, round(per_top ** 0.5))
    leaves = max(1, -(-per_top // middles))
    names = []
    for t in range(TOP_FOLDERS):
        for m in range(middles):
            for l in range(leaves):
                names.append(f"top{t:02d}/mid{m:02d}/leaf{l:02d}")
    return names[:count]


def make_small(root, files, seed, empty=False):
    rng = random.Random(seed)
    folders = folder_names(max(1, -(-files // FILES_PER_FOLDER)))
    made = 0
    for folder in folders:
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        for i in range(FILES_PER_FOLDER):
            if made == files:
                return made
            size = rng.randint(1, 8192)
            name = f"file{i:03d}_{rng.randrange(16 ** 6):06x}.dat"
            with open(os.path.join(root, folder, name), "wb") as out:
                if not empty:
                    out.write(rng.randbytes(size))
            made += 1
    return made


def make_big(root, count, mib, seed):
    rng = random.Random(seed)
    os.makedirs(root, exist_ok=True)
    chunk = 1 << 20
    for n in range(count):
        with open(os.path.join(root, f"big{n:02d}.bin"), "wb") as out:
            for _ in range(mib):
                out.write(rng.randbytes(chunk))


def make_flat(root, files):
    os.makedirs(root, exist_ok=True)
    for i in range(files):
        open(os.path.join(root, f"entry_{i:09d}.txt"), "wb").close()
    return files


def all_files(root):
    found = []
    for folder, subfolders, names in os.walk(root):
        subfolders.sort()
        found.extend(os.path.join(folder, name) for name in sorted(names))
    return found


def pick(files, percent, seed):
    rng = random.Random(seed)
    count = max(1, len(files) * percent // 100)
    return rng.sample(files, min(count, len(files)))


def touch(root, percent, seed):
    rng = random.Random(seed ^ 0x5EED)
    chosen = pick(all_files(root), percent, seed)
    for path in chosen:
        stat = os.stat(path)
        with open(path, "wb") as out:
            out.write(rng.randbytes(rng.randint(1, 8192)))
        # Newer than before by a clear margin, whatever the time stamps' resolution.
        newer = max(stat.st_mtime_ns + 2_000_000_000, os.stat(path).st_mtime_ns)
        os.utime(path, ns=(newer, newer))
    return len(chosen)


def extra(root, percent, seed):
    rng = random.Random(seed ^ 0xE17A)
    chosen = pick(all_files(root), percent, seed)
    for n, path in enumerate(chosen):
        with open(os.path.join(os.path.dirname(path), f"extra{seed}_{n:06d}.dat"), "wb") as out:
            out.write(rng.randbytes(rng.randint(1, 8192)))
    return len(chosen)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kind", choices=["small", "big", "flat", "touch", "extra"])
    parser.add_argument("dir")
    parser.add_argument("percent", nargs="?", type=int, default=1)
    parser.add_argument("--files", type=int, default=100_000)
    parser.add_argument("--count", type=int, default=20)
    parser.add_argument("--mib", type=int, default=64)
    parser.add_argument("--seed", type=int, default=20240611)
    parser.add_argument("--empty", action="store_true")
    args = parser.parse_args()
    if args.kind == "small":
        print(f"{make_small(args.dir, args.files, args.seed, args.empty)} files in {args.dir}")
    elif args.kind == "big":
        make_big(args.dir, args.count, args.mib, args.seed)
        print(f"{args.count} files of {args.mib} MiB in {args.dir}")
    elif args.kind == "flat":
        print(f"{make_flat(args.dir, args.files)} files in {args.dir}")
    elif args.kind == "touch":
        print(f"{touch(args.dir, args.percent, args.seed)} files rewritten in {args.dir}")
    else:
        print(f"{extra(args.dir, args.percent, args.seed)} files added to {args.dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
