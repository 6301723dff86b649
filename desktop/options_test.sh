#!/bin/sh
# The desktop player's options, messages and exit status: 2 for what cannot be run, 1 for a
# run that fails, with a message that says what failed.
z="$1"
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fail() { echo "desktop_options: $*"; exit 1; }
# expect STATUS PATTERN ARGS...: the exit status and a line of stderr matching PATTERN.
expect() {
  want=$1; pattern=$2; shift 2
  "$z" --quiet "$@" >"$t/out" 2>"$t/err"
  got=$?
  [ "$got" -eq "$want" ] || { cat "$t/err"; fail "'$*' exited $got, not $want"; }
  [ -z "$pattern" ] || grep -q -- "$pattern" "$t/err" || { cat "$t/err"; fail "'$*' did not say '$pattern'"; }
}

"$z" --help | grep -q -- "--scenario FILE" || fail "--help names no --scenario"
"$z" --help | grep -q -- "lockscreen next" || fail "--help lists no scenario steps"
expect 2 "unknown option" --bogus
expect 2 "HOST:PORT" --server nocolon
expect 2 "HOST:PORT" --server https://127.0.0.1:8080
expect 2 "HOST:PORT" --server http://127.0.0.1:99999
# The host's form of the address is accepted; nothing listens there.
expect 1 "cannot reach" --server http://127.0.0.1:1/
expect 1 "cannot reach" --server 127.0.0.1:1
expect 2 "book ids" --read 12,x
expect 2 "book, game, coin or album" --mode chess
expect 1 "cannot reach" --mode game --server 127.0.0.1:1
expect 1 "cannot reach" --mode album --server 127.0.0.1:1
# An album whose categories bring no medals never reaches its list: the run names the step.
mkdir -p "$t/nomedals/server/medal"
for f in book_list.json covers medal/categories.json; do ln -s "$(cd "$(dirname "$0")/../samples/server" && pwd)/$f" "$t/nomedals/server/$f"; done
printf '[]\n' >"$t/nomedals/server/medal/medals.json"
expect 1 "waiting for the list" --mode album --seconds 20 --samples "$t/nomedals"
# A garden without bubbles never offers one to collect: the coin run names the step.
mkdir -p "$t/nobubbles/server/coin"
for f in book_list.json covers coin/index.json coin/tasks.json coin/medals.json; do ln -s "$(cd "$(dirname "$0")/../samples/server" && pwd)/$f" "$t/nobubbles/server/$f"; done
printf '{"bubbles": []}\n' >"$t/nobubbles/server/coin/bubbles.json"
expect 1 "waiting for the garden with bubbles" --mode coin --seconds 20 --samples "$t/nobubbles"
expect 1 "book 999 is not in the book list (it has 1001, 1002)" --book 999
# The eighth tile lies beyond the screen's edge: the strip is scrolled to it before the tap.
server="$(cd "$(dirname "$0")/../samples/server" && pwd)"
mkdir -p "$t/long/server"
for f in covers quiz recommend.json; do ln -s "$server/$f" "$t/long/server/$f"; done
{
  printf '['
  for id in 2001 2002 2003 2004 2005 2006 2007; do
    printf '{"bookId":%s,"name":"Book %s","coverUrl":"{server}/covers/1002.png","playUrl":"{server}/books/1002/book.zip"},' "$id" "$id"
  done
  printf '{"bookId":1001,"name":"Milo","coverUrl":"{server}/covers/1001.png","playUrl":"{server}/books/1001/book.zip"}]\n'
} >"$t/long/server/book_list.json"
expect 0 "" --book 1001 --samples "$t/long"
grep -q "read 4 pages of book 1001 to the end" "$t/out" || { cat "$t/out"; fail "--book 1001 as the eighth entry was not read"; }
expect 2 "cannot be read" --scenario "$t/none.scenario"
printf 'wait\n' >"$t/bad.scenario"
expect 2 "bad.scenario:1:" --scenario "$t/bad.scenario"
printf 'jump 3\n' >"$t/bad.scenario"
expect 2 "unknown step 'jump'" --scenario "$t/bad.scenario"
printf 'server fail-next /book_list.json\n' >"$t/outside.scenario"
expect 2 "embedded back-end" --server 127.0.0.1:1 --scenario "$t/outside.scenario"

# The host's answers come from the options.
"$z" --read 1002 --collected 1001 >"$t/out" 2>&1 || { cat "$t/out"; fail "--read and --collected: the run failed"; }
for e in "getIsCollectBook(1001) -> true" "checkIsReaded(1001, 0) -> false" "checkIsReaded(1002, 0) -> true"; do
  grep -q -F -- "$e" "$t/out" || fail "the host never answered '$e'"
done

# Expectations that the run does not meet make it fail, each named.
cat >"$t/unmet.scenario" <<'END'
tap play_book_button
expect pages 9
expect screen NoSuchLayer
expect sound never.wav
expect request /nowhere.json
expect book 4242
END
expect 1 "expectation not met: expect pages 9: 4 pages of book 1001 shown" --scenario "$t/unmet.scenario"
for e in "expect screen NoSuchLayer: never shown" "expect sound never.wav: never played" \
         "expect request /nowhere.json: answered 0 times" "expect book 4242: never read" "5 expectation(s) not met"; do
  grep -q -- "$e" "$t/err" || { cat "$t/err"; fail "no '$e'"; }
done

# A package that cannot be fetched is named as such.
printf 'server fail-next /books/1001/book.zip\n' >"$t/fail.scenario"
expect 1 "the book package could not be downloaded" --scenario "$t/fail.scenario"
# A package that arrives but is no zip is named as such, not as a failed download.
mkdir -p "$t/nozip/server"
for f in covers quiz recommend.json; do ln -s "$server/$f" "$t/nozip/server/$f"; done
printf '[{"bookId":1001,"name":"Milo","coverUrl":"{server}/covers/1001.png","playUrl":"{server}/covers/1002.png"}]\n' \
  >"$t/nozip/server/book_list.json"
expect 1 "the book package was downloaded but could not be unpacked" --samples "$t/nozip"
# A scenario that waits for what never comes stops at its step, within the time given.
printf 'tap play_book_button\nwait book 4242\n' >"$t/stuck.scenario"
expect 1 "at scenario step 'wait book 4242'" --seconds 30 --scenario "$t/stuck.scenario"
exit 0
