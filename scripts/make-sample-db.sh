#!/usr/bin/env bash
# Makes a sample Orvanta database to try the tool on: the test schema, 300 products, every
# third of them without its PRODUTODETALHE row.
#   scripts/make-sample-db.sh OUT.FB
set -euo pipefail

out=${1:?usage: $0 OUT.FB}
here=$(cd "$(dirname "$0")" && pwd)
schema="$here/../tests/sql/schema.sql"
[ -e "$out" ] && { echo "make-sample-db: $out already exists" >&2; exit 1; }

tmp=$(mktemp)
trap 'rm -f "$tmp" "$tmp.err"' EXIT
out_abs=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
{
    echo "SET SQL DIALECT 1;"
    echo "CREATE DATABASE '${out_abs//\'/\'\'}' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;"
    cat "$schema"
    cat <<'SQL'
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE I INTEGER = 1;
  DECLARE C VARCHAR(6);
BEGIN
  WHILE (I <= 300) DO
  BEGIN
    C = LPAD(I, 6, '0');
    INSERT INTO PRODUTO (CODPROD, TIPOPROD, ATIVO, PRODBLOQUEADO, DESCRICAO, CODGRUPO, UNIDADEENT, UNIDADESAIDA,
                         CODTRIBUT00, SUBSTRIB, ALIQICMSREG00, BASEICMSREG00, PRECO, DT_CADASTRO)
    VALUES (:C, 'R', 'S', 'N', 'PRODUTO DE EXEMPLO ' || :I, '001', 'UN', 'UN', '000', 'N', 18, 100, 9.9 + :I, '01.03.2024');
    IF (MOD(I, 3) <> 0) THEN
      INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN, ALIQPIS, PIS_CST, ALIQCOFINS, COFINS_CST)
      VALUES (:C, '102', 0.65, '01', 3, '01');
    I = I + 1;
  END
END^
SET TERM ; ^
COMMIT;
SQL
} > "$tmp"
# isql warns that dialect 1 DATE is a timestamp; only a failure is worth showing.
isql-fb -q -b -i "$tmp" >/dev/null 2>"$tmp.err" || { cat "$tmp.err" >&2; exit 1; }
echo "make-sample-db: $out (300 products, 100 without their detail row)"
