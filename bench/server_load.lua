-- wrk script for bench/server_load.sh: every request carries the bearer token of one of the
-- bench's players, each wrk thread going round its own slice of them, so no two connections
-- keep writing the same player's row.
--   BP_BENCH_TOKENS  file of tokens, one a line     BP_BENCH_PATH  request path
--   BP_BENCH_METHOD  GET (default) or POST         BP_BENCH_BODY  JSON body of a POST
--   BP_BENCH_THREADS wrk's threads (-t)
local tokens = {}
for line in io.lines(os.getenv("BP_BENCH_TOKENS")) do
    if #line > 0 then tokens[#tokens + 1] = line end
end
local method = os.getenv("BP_BENCH_METHOD") or "GET"
local path = os.getenv("BP_BENCH_PATH")
local body = os.getenv("BP_BENCH_BODY")
local threads = tonumber(os.getenv("BP_BENCH_THREADS") or "1")

local nextId = 0
function setup(thread)
    thread:set("threadId", nextId)
    nextId = nextId + 1
end

local counter = 0
local slice = math.max(1, math.floor(#tokens / threads))
function request()
    counter = counter + 1
    local i = ((threadId or 0) * slice + counter % slice) % #tokens + 1
    local headers = { ["Authorization"] = "Bearer " .. tokens[i] }
    if body then headers["Content-Type"] = "application/json" end
    return wrk.format(method, path, headers, body)
end
