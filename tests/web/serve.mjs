// A static file server for the built page, on 127.0.0.1 and a free port, compressing what a web
// server compresses (gzip for text and the module), so that bytes and timings are those of a real
// host. The tests stop it to try the page offline, point it at another build to try an update, and
// make it behave as the hosts people use:
//   caching: 'revalidate' (no-cache with an ETag, the default), 'last-modified' (Last-Modified and
//            nothing else, as Python's http.server: the browser may keep a file for a tenth of its
//            age without asking), 'none' (no caching header at all), 'max-age' (a year, immutable);
//   plainTypes: the module sent as application/octet-stream, as hosts that do not know .wasm;
//   status: { '/saw.wasm': 404 } answers for a path, changed at will through server.status;
//   delayMs: { '/saw.wasm': 600 } answers a path that much later, as a slow network;
//   server.hold('/app.js') holds the next answer for a path until released (see below);
//   server.requests lists every request with its method and the time it came.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.webp': 'image/webp',
    '.png': 'image/png',
};
const COMPRESSED = new Set(['.html', '.js', '.css', '.wasm', '.webmanifest']);

export async function serve(root, { caching = 'revalidate', plainTypes = false, status = {}, delayMs = {} } = {}) {
    const state = { root, status: { ...status } };
    const sentInFull = new Map(); // path: how often its content was sent (answers other than "not modified")
    const holds = new Map(); // path: the next answer for it, held until released
    const requests = []; // every request as it came: { url, at (ms since the epoch), conditional }
    const server = createServer(async (request, response) => {
        let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        requests.push({ url: request.url, method: request.method, at: Date.now(), conditional: 'if-modified-since' in request.headers || 'if-none-match' in request.headers });
        const held = holds.get(path);
        holds.delete(path);
        if (delayMs[path]) await new Promise((resolve) => setTimeout(resolve, delayMs[path]));
        if (state.status[path]) {
            response.writeHead(state.status[path], { 'Content-Type': 'text/plain' }).end(`${state.status[path]}`);
            return;
        }
        if (path.endsWith('/')) path += 'index.html';
        const file = normalize(join(state.root, path));
        if (!file.startsWith(normalize(state.root))) {
            response.writeHead(403).end();
            return;
        }
        try {
            const { mtimeMs, size } = await stat(file);
            const type = extname(file);
            const headers = { 'Content-Type': (plainTypes && type === '.wasm' ? null : TYPES[type]) || 'application/octet-stream' };
            const modified = new Date(Math.floor(mtimeMs / 1000) * 1000);
            if (caching === 'last-modified') {
                headers['Last-Modified'] = modified.toUTCString();
                const since = Date.parse(request.headers['if-modified-since'] || '');
                if (since >= modified.getTime()) {
                    response.writeHead(304, { 'Last-Modified': headers['Last-Modified'] }).end();
                    return;
                }
            } else if (caching === 'max-age') {
                headers['Cache-Control'] = 'max-age=31536000, immutable';
            } else if (caching === 'revalidate') {
                // Each answer is checked with the server before use, and a file that did not change
                // is not sent again, as common hosts do.
                const etag = `W/"${Math.floor(mtimeMs).toString(16)}-${size.toString(16)}"`;
                if (request.headers['if-none-match'] === etag) {
                    response.writeHead(304, { ETag: etag, 'Cache-Control': 'no-cache' }).end();
                    return;
                }
                Object.assign(headers, { 'Cache-Control': 'no-cache', ETag: etag });
            }
            let body = await readFile(file);
            if (COMPRESSED.has(type) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
                body = gzipSync(body, { level: 9 });
                headers['Content-Encoding'] = 'gzip';
            }
            headers['Content-Length'] = body.length;
            if (held) {
                held.asked();
                await held.released;
            }
            response.writeHead(200, headers).end(body);
            sentInFull.set(path, (sentInFull.get(path) ?? 0) + 1);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const sockets = new Set();
    let closedBytes = 0;
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => {
            closedBytes += socket.bytesWritten;
            sockets.delete(socket);
        });
    });
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        // Another build served from now on (a deploy), and answers given for a path.
        set root(folder) {
            state.root = folder;
        },
        status: state.status,
        requests,
        // The next request for path is answered with the file as it was when asked, once released: a
        // network that is slow to bring it. asked: resolved when the request has come.
        hold(path) {
            const held = {};
            const asked = new Promise((resolve) => {
                held.asked = resolve;
            });
            held.released = new Promise((resolve) => {
                held.release = resolve;
            });
            holds.set(path, held);
            return { asked, release: held.release };
        },
        // The paths whose content was sent more than once.
        sentTwice: () => [...sentInFull].filter(([, times]) => times > 1).map(([path]) => path),
        // Bytes sent so far, headers included, as they went over the connections.
        bytesSent: () => closedBytes + [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0),
        // Stops at once, open connections included, as a host that went away.
        stop: () => new Promise((resolve) => {
            server.close(resolve);
            for (const socket of sockets) socket.destroy();
        }),
    };
}

// The browser Debian installs, headless, as root without its sandbox, and without the background
// connections that a closed network refuses; a German user's, whose languages put German first, as
// the page's tests read it in German (english.mjs sets each page's languages itself).
export const CHROMIUM_ARGS = [
    '--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-extensions', '--accept-lang=de-DE,de',
];
export const CHROMIUM = process.env.SAW_CHROMIUM || '/usr/bin/chromium';
