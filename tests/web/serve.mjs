// A static file server for the built page, on 127.0.0.1 and a free port, compressing what a web
// server compresses (gzip for text and the module), so that bytes and timings are those of a real
// host. The tests stop it to try the page offline.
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

export async function serve(root) {
    const server = createServer(async (request, response) => {
        let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        if (path.endsWith('/')) path += 'index.html';
        const file = normalize(join(root, path));
        if (!file.startsWith(normalize(root))) {
            response.writeHead(403).end();
            return;
        }
        try {
            const { mtimeMs, size } = await stat(file);
            // Each answer is checked with the server before use, and a file that did not change is
            // not sent again, as common hosts do.
            const etag = `W/"${Math.floor(mtimeMs).toString(16)}-${size.toString(16)}"`;
            if (request.headers['if-none-match'] === etag) {
                response.writeHead(304, { ETag: etag, 'Cache-Control': 'no-cache' }).end();
                return;
            }
            let body = await readFile(file);
            const type = extname(file);
            const headers = { 'Content-Type': TYPES[type] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: etag };
            if (COMPRESSED.has(type) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
                body = gzipSync(body, { level: 9 });
                headers['Content-Encoding'] = 'gzip';
            }
            headers['Content-Length'] = body.length;
            response.writeHead(200, headers).end(body);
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
// connections that a closed network refuses.
export const CHROMIUM_ARGS = [
    '--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-extensions',
];
export const CHROMIUM = process.env.SAW_CHROMIUM || '/usr/bin/chromium';
