#!/usr/bin/env python3
"""Builds the local postal-code database (SQLite) from its CSV source.

    python3 scripts/make_postdb.py [source.csv] [target.db]

Defaults: db/dbPost.csv -> resources/dbs/dbPost.db. The same script makes the
database of an update archive (zip the result as dbPost.zip with the single
entry dbPost.db). The target is written through a temporary file and renamed,
so a failed run never leaves a half-written database behind.
"""
import csv
import os
import sqlite3
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COLUMNS = ["ZIPCODE", "SIDO", "GUGUN", "DONG", "BUNJI"]


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.join(ROOT, "db", "dbPost.csv")
    dst = argv[2] if len(argv) > 2 else os.path.join(ROOT, "resources", "dbs", "dbPost.db")
    with open(src, newline="", encoding="utf-8") as f:
        reader = csv.reader(f)
        header = next(reader)
        if header != COLUMNS:
            sys.exit(f"{src}: expected the columns {','.join(COLUMNS)}")
        rows = [r for r in reader if r]
    for n, r in enumerate(rows, start=2):
        if len(r) != len(COLUMNS):
            sys.exit(f"{src}:{n}: expected {len(COLUMNS)} fields, found {len(r)}")

    os.makedirs(os.path.dirname(os.path.abspath(dst)), exist_ok=True)
    tmp = dst + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    con = sqlite3.connect(tmp)
    con.executescript(
        """
        PRAGMA page_size = 4096;
        CREATE TABLE Post (
            ZIPCODE TEXT NOT NULL,
            SIDO    TEXT NOT NULL DEFAULT '',
            GUGUN   TEXT NOT NULL DEFAULT '',
            DONG    TEXT NOT NULL DEFAULT '',
            BUNJI   TEXT NOT NULL DEFAULT ''
        );
        """
    )
    con.executemany("INSERT INTO Post VALUES (?, ?, ?, ?, ?)", rows)
    con.executescript(
        """
        CREATE INDEX Post_ZIPCODE ON Post (ZIPCODE);
        CREATE INDEX Post_DONG ON Post (DONG);
        """
    )
    con.commit()
    con.execute("VACUUM")
    con.close()
    os.replace(tmp, dst)
    print(f"{dst}: {len(rows)} rows")


if __name__ == "__main__":
    main(sys.argv)
