#!/usr/bin/env python3
"""Loads one busy trading year (2024, 366 days) into a database for the report
benchmarks and for trying the reports on realistic volumes.

    seed_year.py --host 127.0.0.1 --port P --user root [--password X] --db NAME
                 [--shape reports|tax] [--years N]

Creates the database NAME anew (dropping an old one), loads db/schema.sql and
then, from tab-separated files written in code page 949, with LOAD DATA:

  - 2,000 customers: 1,600 sales customers (part 1) and 400 suppliers (part 0),
    about 3 % hidden, some short names shared by two customers;
  - 20,000 products, each with a main supplier;
  - 200,000 sales slips with about 800,000 lines and 50,000 purchase slips with
    about 200,000 lines, spread over the 366 days (Sundays quiet), customers
    of very different sizes; about 5 % of the lines are returns (negative
    quantities and amounts); a few hundred slips without lines and a few
    hundred lines whose slip header was deleted, as real data has them;
  - about 24,000 tax invoices (sales and purchase, taxable and tax-exempt).

The shape "tax" (for the tax-invoice registers' benchmark) is smaller in
partners and a little in slips: 600 sales customers and 150 suppliers,
180,000 sales slips with 720,000 lines, 40,000 purchase slips with 160,000
lines and about 9,000 tax invoices.

--years N (default 1) copies the year's slips and tax invoices into the N - 1
years before it (dates moved back whole years, a 29 February to the 28th),
as a shop that has kept several years of slips has them: the slips of the
copy k years back are numbered from k * 1,000,000 + 1, so the year itself keeps
the numbers of a one-year seed.

Fixed seed: the same run gives the same data. Needs the mariadb client on PATH
and a server that allows LOAD DATA LOCAL (MariaDB's default).
"""
import argparse
import datetime as dt
import os
import random
import subprocess
import sys
import tempfile
import time

SEED = 20240101
YEAR = 2024
N_SALES_CUST, N_SUPPLIERS = 1600, 400
N_PRODUCTS = 20000
N_SALE_SLIPS, N_BUY_SLIPS = 200000, 50000
N_SALE_LINES, N_BUY_LINES = 800000, 200000
RETURN_SHARE = 0.05
TAX_INVOICES = 24000
SEED_TAG = "year-2024-v1"
# Slip numbers of the copy k years back start at k * COPY_STEP + 1.
COPY_STEP = 1000000

# Other shapes of the year; the constants above are the "reports" shape.
SHAPES = {
    "reports": {},
    "tax": dict(N_SALES_CUST=600, N_SUPPLIERS=150, N_SALE_SLIPS=180000, N_SALE_LINES=720000,
                N_BUY_SLIPS=40000, N_BUY_LINES=160000, TAX_INVOICES=9000,
                SEED_TAG="year-2024-tax-v1"),
}

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SYL = ("가나다라마바사아자차카타파하대동성신한우해진미영서정금광명수원"
       "보현태상국민중남북산천강호문용재경희창안덕일삼오")
KINDS = ["마트", "슈퍼", "상회", "식자재", "유통", "편의점", "식당", "상사", "푸드", "종합상사"]
SUP_KINDS = ["식품", "제과", "음료", "유업", "수산", "물산", "산업", "농산", "상사", "양행"]
PREFIX = ["", "", "", "(주)", "(유)"]
PRODUCT_KINDS = [
    ("라면", ["120g", "5입", "130g"], (450, 800), [20, 40]),
    ("감자칩", ["60g", "120g"], (900, 1400), [16, 24]),
    ("쿠키", ["180g", "90g"], (1500, 2100), [12, 20]),
    ("주스", ["1.5L", "250ml"], (900, 2100), [12, 24]),
    ("생수", ["2L", "500ml"], (250, 450), [6, 20]),
    ("커피믹스", ["100T", "20T"], (2500, 9800), [10, 20]),
    ("우유", ["1L", "200ml"], (600, 2000), [10, 24]),
    ("두부", ["300g"], (900, 1300), [20]),
    ("간장", ["500ml", "1.8L"], (1800, 5200), [12, 6]),
    ("된장", ["1kg", "500g"], (3200, 6500), [10, 12]),
    ("고추장", ["500g", "1kg"], (3500, 7200), [10, 12]),
    ("식용유", ["900ml", "1.8L"], (2600, 4900), [12, 6]),
    ("설탕", ["1kg", "3kg"], (1300, 3800), [10, 5]),
    ("밀가루", ["1kg", "2.5kg"], (1200, 2900), [10, 6]),
    ("참치캔", ["150g", "100g"], (1400, 2200), [24, 36]),
    ("햄", ["200g", "340g"], (2100, 3900), [20, 24]),
    ("주방세제", ["1L", "500ml"], (1500, 2800), [12, 20]),
    ("휴지", ["30롤"], (8900, 11500), [4]),
    ("티슈", ["250매"], (600, 900), [24, 48]),
    ("치약", ["120g"], (1200, 1800), [24, 48]),
    ("샴푸", ["500ml"], (3900, 5500), [12, 20]),
    ("즉석밥", ["210g"], (700, 950), [24, 36]),
    ("곰탕", ["500g"], (1600, 2200), [18, 24]),
    ("김", ["50g"], (1100, 1600), [20, 30]),
    ("멸치", ["200g"], (4200, 6100), [10]),
]


def name2(rng, n=2):
    return "".join(rng.choice(SYL) for _ in range(n))


def tsv(path, rows):
    with open(path, "w", encoding="cp949", newline="\n") as f:
        for r in rows:
            f.write("\t".join(r))
            f.write("\n")


def num(v):
    return str(int(v)) if float(v).is_integer() else repr(float(v))


def generate(out):
    rng = random.Random(SEED)
    days = [dt.date(YEAR, 1, 1) + dt.timedelta(days=i) for i in range(366)]
    assert days[-1] == dt.date(YEAR, 12, 31)
    day_text = [d.isoformat() for d in days]
    day_weight = [0.25 if d.weekday() == 6 else (1.15 if d.weekday() == 0 else 1.0) for d in days]

    # ---- customers
    customers = []  # code, part, alias, hidden
    used = {}
    rows = []
    for i in range(N_SALES_CUST + N_SUPPLIERS):
        code = f"{i + 1:06d}"
        part = 1 if i < N_SALES_CUST else 0
        while True:
            alias = name2(rng) + rng.choice(KINDS if part == 1 else SUP_KINDS)
            # a few short names are shared, as happens with branches of one name
            if alias not in used or rng.random() < 0.02:
                break
        used[alias] = used.get(alias, 0) + 1
        hidden = 1 if rng.random() < 0.03 else 0
        customers.append((code, part, alias, hidden))
        rows.append([code, rng.choice(PREFIX) + alias, alias, name2(rng, 3),
                     f"{rng.randint(101, 899)}-{rng.randint(10, 99)}-{rng.randint(10000, 99999)}",
                     f"02-{rng.randint(200, 999)}-{rng.randint(1000, 9999)}",
                     f"{YEAR - 1}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}",
                     str(part), str(hidden), str(1 if part == 1 and rng.random() < 0.3 else 0)])
    tsv(os.path.join(out, "customer.tsv"), rows)
    sales_cust = [c for c in customers if c[1] == 1]
    suppliers = [c for c in customers if c[1] == 0]

    # ---- products
    products = []  # code, name, pack, buy_bx, buy_ea, sale_bx, sale_ea, supplier
    rows = []
    brands = [name2(rng) for _ in range(300)]
    for i in range(N_PRODUCTS):
        kind, sizes, (lo, hi), packs = rng.choice(PRODUCT_KINDS)
        name = f"{rng.choice(brands)} {kind} {rng.choice(sizes)}"
        if rng.random() < 0.5:
            name += f" {rng.choice(['골드', '순', '라이트', '오리지널', '대용량', '미니', '프리미엄'])}"
        pack = rng.choice(packs)
        buy_ea = round(rng.randint(lo, hi) / 10) * 10
        buy_bx = round(buy_ea * pack * 0.97 / 100) * 100
        sale_ea = round(buy_ea * rng.uniform(1.1, 1.25) / 10) * 10
        sale_bx = round(sale_ea * pack * 0.97 / 100) * 100
        sup = suppliers[i % len(suppliers)][0]
        code = f"{i + 1:06d}"
        products.append((code, name, pack, buy_bx, buy_ea, sale_bx, sale_ea, sup))
        rows.append([code, f"88{i:011d}", f"89{i:011d}", name, str(pack), f"{YEAR - 1}-06-01", "",
                     sup, "1" if rng.random() < 0.02 else "0", num(buy_bx), num(buy_ea),
                     num(sale_bx), num(sale_ea), num(round(sale_bx * 1.1, -2)),
                     num(round(sale_ea * 1.1, -1)), kind, ""])
    tsv(os.path.join(out, "products.tsv"), rows)
    by_supplier = {}
    for p in products:
        by_supplier.setdefault(p[7], []).append(p)
    prod_weight = [rng.paretovariate(1.2) for _ in products]
    prod_cum = []
    acc = 0.0
    for w in prod_weight:
        acc += w
        prod_cum.append(acc)

    def line_counts(n_slips, n_lines, empty):
        # 1 to 12 lines a slip, most slips short, adding up to n_lines exactly
        cnt = [0 if i + 1 in empty else 1 + min(11, int(rng.expovariate(1 / 3.2)))
               for i in range(n_slips)]
        total = sum(cnt)
        while total != n_lines:
            i = rng.randrange(n_slips)
            if cnt[i] == 0:
                continue
            if total < n_lines and cnt[i] < 12:
                cnt[i] += 1
                total += 1
            elif total > n_lines and cnt[i] > 1:
                cnt[i] -= 1
                total -= 1
        return cnt

    def slips(kind, n_slips, n_lines_all, partners, table_m, table_d):
        weights = [rng.lognormvariate(0, 0.9) for _ in partners]
        who = rng.choices(partners, weights=weights, k=n_slips)
        when = sorted(rng.choices(range(len(days)), weights=day_weight, k=n_slips))
        seqs = {}
        heads, lines = [], []
        totals = {}
        missing_heads = set(rng.sample(range(1, n_slips + 1), n_slips // 700))
        empty_slips = set(rng.sample(range(1, n_slips + 1), n_slips // 1000))
        n_lines_of = line_counts(n_slips, n_lines_all, empty_slips)
        for i in range(n_slips):
            idx = i + 1
            di = when[i]
            cust = who[i]
            key = (di, cust[0])
            seqs[key] = seqs.get(key, 0) + 1
            if idx not in missing_heads:
                heads.append([str(idx), day_text[di], cust[0], str(seqs[key]), "", "", "",
                              rng.choice(["00", "01", "02"])])
            n_lines = n_lines_of[i]
            if kind == "sale":
                picks = rng.choices(products, cum_weights=prod_cum, k=n_lines)
            else:
                own = by_supplier[cust[0]]
                picks = [rng.choice(own) for _ in range(n_lines)]
            for ln, p in enumerate(picks, start=1):
                _, pname, pack, buy_bx, buy_ea, sale_bx, sale_ea, _ = p
                price_bx, price_ea = (sale_bx, sale_ea) if kind == "sale" else (buy_bx, buy_ea)
                r = rng.random()
                if r < 0.45:
                    qbx, qea = rng.choice([1, 1, 2, 3, 5, 10]), 0
                elif r < 0.85:
                    qbx, qea = 0, rng.choice([1, 2, 3, 4, 6, 12])
                else:
                    qbx, qea = rng.choice([1, 2]), rng.choice([2, 3, 6])
                if rng.random() < RETURN_SHARE:
                    qbx, qea = -qbx, -qea
                total = price_bx * qbx + price_ea * qea
                row = [str(idx), str(ln), p[0], pname, str(pack), num(price_bx), num(price_ea),
                       num(qbx), num(qea), num(total)]
                if kind == "sale":
                    row.append(num(total - (buy_bx * qbx + buy_ea * qea)))
                lines.append(row)
                mk = (cust[0], int(day_text[di][5:7]))
                totals[mk] = totals.get(mk, 0) + total
        tsv(os.path.join(out, table_m + ".tsv"), heads)
        tsv(os.path.join(out, table_d + ".tsv"), lines)
        return len(heads), len(lines), totals

    counts = {}
    counts["sale_m"], counts["sale_d"], sale_tot = slips("sale", N_SALE_SLIPS, N_SALE_LINES,
                                                         sales_cust,
                                                         "sale_m", "sale_d")
    counts["buy_m"], counts["buy_d"], buy_tot = slips("buy", N_BUY_SLIPS, N_BUY_LINES, suppliers,
                                                      "buy_m", "buy_d")

    # ---- tax invoices: per partner and month with a positive total, the
    # largest partners first, until the year's count is reached.
    def last_day(m):
        nxt = dt.date(YEAR + (m == 12), m % 12 + 1, 1)
        return (nxt - dt.timedelta(days=1)).isoformat()

    cand = [(0, k, v) for k, v in buy_tot.items() if v > 0] + \
           [(1, k, v) for k, v in sale_tot.items() if v > 0]
    rng.shuffle(cand)
    # some partners get a second invoice in a month (part of the month's total)
    while len(cand) < TAX_INVOICES:
        part, k, v = rng.choice(cand)
        cand.append((part, k, round(v * rng.uniform(0.05, 0.3))))
    rows = []
    for part, (cc, month), total in cand[:TAX_INVOICES]:
        taxtype = 2 if rng.random() < 0.1 else 1
        supply = round(total / 1.1) if taxtype == 1 else total
        issue = (last_day(month) if rng.random() < 0.8
                 else f"{YEAR}-{month:02d}-{rng.randint(1, 28):02d}")
        rows.append([str(part), str(taxtype), cc, issue, "식잡외", num(supply), num(total - supply)])
    tsv(os.path.join(out, "taxlist.tsv"), rows)
    counts["taxlist"] = len(rows)
    counts["customer"], counts["products"] = len(customers), len(products)
    return counts


LOADS = [
    ("customer", "(code, compname, compalias, ceoname, compsn, telno1, regdate, part, hidden,"
                 " pricetype)"),
    ("products", "(code, barcode_bx1, barcode_ea1, name, packqnt, regdate, bigo, ccode, hidden,"
                 " buyprice_bx1, buyprice_ea1, saleprice_bx1, saleprice_ea1, saleprice_bx2,"
                 " saleprice_ea2, keyword1, keyword2)"),
    ("sale_m", "(idx, dealdate, ccode, seq, prnbigo1, prnbigo2, prnbigo3, regucode)"),
    ("sale_d", "(idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, qnt_bx, qnt_ea, total,"
               " magin)"),
    ("buy_m", "(idx, dealdate, ccode, seq, prnbigo1, prnbigo2, prnbigo3, regucode)"),
    ("buy_d", "(idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, qnt_bx, qnt_ea, total)"),
    ("taxlist", "(part, taxtype, ccode, issuedate, pname, amount, tax)"),
]


def client(args, db=None):
    cmd = ["mariadb", "--no-defaults", "--local-infile=1", "--default-character-set=euckr",
           "-h", args.host, "-P", str(args.port), "-u", args.user]
    if args.password:
        cmd.append("-p" + args.password)
    if db:
        cmd.append(db)
    return cmd


def run_sql(args, sql, db=None):
    subprocess.run(client(args, db), input=sql.encode("cp949"), check=True)


def copy_years_sql(years):
    """Statements copying the loaded year's slips, lines and tax invoices into
    the years - 1 years before it."""
    stmts = []
    for k in range(1, years):
        off = k * COPY_STEP
        day = f"DATE_FORMAT(DATE_SUB(dealdate, INTERVAL {k} YEAR), '%Y-%m-%d')"
        # A 29 February lands on the 28th, where the customer may have slips
        # of its own: its numbers of the day move out of their way.
        seq = "IF(RIGHT(dealdate, 5) = '02-29', seq + 1000, seq)"
        for m, d, cols in (("sale_m", "sale_d", "total, magin"), ("buy_m", "buy_d", "total")):
            stmts.append(f"INSERT INTO {m} (idx, dealdate, ccode, seq, prnbigo1, prnbigo2, prnbigo3,"
                         f" regucode) SELECT idx + {off}, {day}, ccode, {seq}, prnbigo1, prnbigo2,"
                         f" prnbigo3, regucode FROM {m} WHERE idx < {COPY_STEP};")
            line_cols = f"pcode, pname, packqnt, price_bx, price_ea, qnt_bx, qnt_ea, {cols}"
            stmts.append(f"INSERT INTO {d} (idx1, idx2, {line_cols}) SELECT idx1 + {off}, idx2,"
                         f" {line_cols} FROM {d} WHERE idx1 < {COPY_STEP};")
        stmts.append("INSERT INTO taxlist (part, taxtype, ccode, issuedate, pname, amount, tax)"
                     " SELECT part, taxtype, ccode,"
                     f" DATE_FORMAT(DATE_SUB(issuedate, INTERVAL {k} YEAR), '%Y-%m-%d'), pname,"
                     f" amount, tax FROM taxlist WHERE issuedate LIKE '{YEAR}-%';")
    return stmts


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, required=True)
    ap.add_argument("--user", default="root")
    ap.add_argument("--password", default="")
    ap.add_argument("--db", required=True)
    ap.add_argument("--shape", choices=sorted(SHAPES), default="reports")
    ap.add_argument("--years", type=int, default=1)
    args = ap.parse_args()
    globals().update(SHAPES[args.shape])
    if not 1 <= args.years <= 20:
        sys.exit("--years: 1 to 20")
    if args.years > 1:
        globals()["SEED_TAG"] = f"{SEED_TAG}-years{args.years}"
    if not args.db.replace("_", "").isalnum():
        sys.exit("database name: letters, digits and _ only")

    t0 = time.time()
    with tempfile.TemporaryDirectory(prefix="salvenor-year-") as out:
        counts = generate(out)
        t1 = time.time()
        run_sql(args, f"DROP DATABASE IF EXISTS `{args.db}`;"
                      f" CREATE DATABASE `{args.db}` DEFAULT CHARSET euckr COLLATE euckr_korean_ci;")
        with open(os.path.join(ROOT, "db", "schema.sql"), encoding="utf-8") as f:
            run_sql(args, f.read(), args.db)
        stmts = ["SET unique_checks = 0; SET foreign_key_checks = 0;"]
        for table, cols in LOADS:
            path = os.path.join(out, table + ".tsv").replace("\\", "\\\\").replace("'", "\\'")
            stmts.append(f"LOAD DATA LOCAL INFILE '{path}' INTO TABLE {table} CHARACTER SET euckr"
                         f" FIELDS TERMINATED BY '\\t' ESCAPED BY '' LINES TERMINATED BY '\\n' {cols};")
        stmts += copy_years_sql(args.years)
        stmts.append(f"INSERT INTO options (optname, optvalue) VALUES ('bench_seed', '{SEED_TAG}');")
        stmts.append("ANALYZE TABLE customer, products, sale_m, sale_d, buy_m, buy_d, taxlist;")
        run_sql(args, "\n".join(stmts), args.db)
    t2 = time.time()
    print(" ".join(f"{k}={v}" for k, v in counts.items()))
    print(f"generated in {t1 - t0:.1f} s, loaded in {t2 - t1:.1f} s")


if __name__ == "__main__":
    main()
