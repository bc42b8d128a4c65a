-- Every bill number gets its row in billhead, for files made before the amount charged was
-- kept: the net of the bill's rows rounded to a whole number, and the round-off that makes its
-- figures as shown (each to two places) add up to it, every rounding half to even as the
-- billing library does it. The sums are taken in whole ten-thousandths, so that no binary
-- fraction tips a half either way. Deleted bills keep their numbers. Written in SQLite's SQL:
-- every file that old is a SQLite file.
WITH sums AS (
    SELECT billno,
           CAST(round((total(amount) + total(amount1)) * 10000) AS INTEGER) AS g,
           CAST(round(total(stax) * 10000) AS INTEGER) AS t,
           CAST(round(total(disc) * 10000) AS INTEGER) AS d,
           CAST(round(total(addamt) * 10000) AS INTEGER) AS a
    FROM bill WHERE billno IS NOT NULL AND billno NOT IN (SELECT billno FROM billhead)
    GROUP BY billno),
cents AS (
    SELECT billno, g + t - d + a AS n,
           g / 100 + CASE WHEN abs(g % 100) > 50 OR (abs(g % 100) = 50 AND (g / 100) % 2 <> 0)
                          THEN CASE WHEN g < 0 THEN -1 ELSE 1 END ELSE 0 END AS gc,
           t / 100 + CASE WHEN abs(t % 100) > 50 OR (abs(t % 100) = 50 AND (t / 100) % 2 <> 0)
                          THEN CASE WHEN t < 0 THEN -1 ELSE 1 END ELSE 0 END AS tc,
           d / 100 + CASE WHEN abs(d % 100) > 50 OR (abs(d % 100) = 50 AND (d / 100) % 2 <> 0)
                          THEN CASE WHEN d < 0 THEN -1 ELSE 1 END ELSE 0 END AS dc,
           a / 100 + CASE WHEN abs(a % 100) > 50 OR (abs(a % 100) = 50 AND (a / 100) % 2 <> 0)
                          THEN CASE WHEN a < 0 THEN -1 ELSE 1 END ELSE 0 END AS ac
    FROM sums),
wholes AS (
    SELECT billno, gc, tc, dc, ac,
           n / 10000 + CASE WHEN abs(n % 10000) > 5000
                                 OR (abs(n % 10000) = 5000 AND (n / 10000) % 2 <> 0)
                            THEN CASE WHEN n < 0 THEN -1 ELSE 1 END ELSE 0 END AS charged
    FROM cents)
INSERT INTO billhead (billno, charged, roundoff, deleted)
SELECT billno, charged, (charged * 100 - (gc + tc - dc + ac)) / 100.0, 0 FROM wholes;

INSERT INTO billhead (billno, deleted)
SELECT DISTINCT billno, 1 FROM delbill
WHERE billno IS NOT NULL AND billno NOT IN (SELECT billno FROM billhead);
