// The headless Chromium the browser tests and benchmarks drive.
import { execFileSync } from 'node:child_process';

// BP_CHROMIUM names the browser; otherwise the first Chromium on PATH.
export function findChromium() {
  if (process.env.BP_CHROMIUM) return process.env.BP_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* try the next */ }
  }
  throw new Error('no chromium on PATH; set BP_CHROMIUM');
}

export function browserArgs() {
  const args = ['--headless=new', '--disable-gpu-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--autoplay-policy=no-user-gesture-required', '--touch-events=enabled'];
  // Chromium will not start as root with its sandbox on; only then is it turned off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}
