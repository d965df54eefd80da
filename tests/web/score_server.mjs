// The real balancepoint-server for the browser tests: it serves the web build and the score API
// from one origin, on a free loopback port, with a store in a new temporary folder.
//   const server = await startScoreServer({ web: DIR, args: [...] }); ... server.url ...; await server.stop();
// BP_SERVER names the program (default: the release build's).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
// The folder scripts/web.sh builds the page into.
export const defaultWebDir = resolve(join(here, '../../build/web/site'));
export const serverProgram = resolve(process.env.BP_SERVER || join(here, '../../build/release/server/balancepoint-server'));

export function startScoreServer({ web, args = [], dataDir } = {}) {
  const store = dataDir || mkdtempSync(join(tmpdir(), 'bp-web-server-'));
  const argv = ['--listen', '127.0.0.1:0', '--data', store, ...(web ? ['--web', web] : []), ...args];
  const child = spawn(serverProgram, argv, { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  const exited = new Promise((ok) => child.once('exit', (code, signal) => ok({ code, signal })));
  let started = false;
  return new Promise((ok, fail) => {
    const timer = setTimeout(() => fail(new Error(`the score server did not start:\n${log}`)), 30000);
    const take = (chunk) => {
      log += chunk;
      const m = /listening on (http:\/\/127\.0\.0\.1:(\d+))/.exec(log);
      if (!m || started) return;
      started = true;
      clearTimeout(timer);
      ok({
        url: m[1],
        port: Number(m[2]),
        log: () => log,
        async stop() {
          if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
          await exited;
          if (!dataDir) rmSync(store, { recursive: true, force: true });
        },
      });
    };
    child.stdout.on('data', take);
    child.stderr.on('data', take);
    child.once('error', (e) => { clearTimeout(timer); fail(e); });
    exited.then(({ code }) => { if (!started) { clearTimeout(timer); fail(new Error(`the score server ended (${code}):\n${log}`)); } });
  });
}
