// A loopback HTTP relay in front of the stand-in distribution server that can hold one transfer part-way,
// so a test sees the launcher in the middle of a download, a patch or a request and can look at it.
import { createServer, request } from 'node:http';

export async function startGate(target) {
  let hold = null;
  const server = createServer((incoming, outgoing) => {
    const held = hold && !hold.passed && incoming.url.endsWith(hold.pathEnd) ? hold : null;
    if (held) held.passed = true;
    const forward = request(`${target}${incoming.url}`, { method: incoming.method, headers: incoming.headers }, (reply) => {
      outgoing.writeHead(reply.statusCode, reply.headers);
      if (!held) {
        reply.pipe(outgoing);
        return;
      }
      let sent = 0;
      // What arrives past the held byte waits here, in order, until the release. The server's side is
      // read on meanwhile: a server may drop a connection that it cannot write to for a while.
      const waiting = [];
      let ended = false;
      reply.on('data', (chunk) => {
        if (held.released) {
          outgoing.write(chunk);
          return;
        }
        const head = Math.min(chunk.length, Math.max(0, held.after - sent));
        sent += head;
        outgoing.write(chunk.subarray(0, head));
        if (head === chunk.length) return;
        waiting.push(chunk.subarray(head));
        held.reached = true;
      });
      reply.on('end', () => {
        ended = true;
        if (held.released || !held.reached) outgoing.end();
      });
      reply.on('aborted', () => outgoing.destroy());
      held.resume = () => {
        for (const rest of waiting.splice(0)) outgoing.write(rest);
        if (ended) outgoing.end();
      };
    });
    forward.on('error', () => outgoing.destroy());
    incoming.pipe(forward);
  });
  await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
  const origin = `http://127.0.0.1:${server.address().port}`;

  return {
    origin,
    // The next request whose path ends with `pathEnd` gets the first `after` bytes of its body, then
    // waits for `release`. `reached` tells whether it is waiting.
    hold(pathEnd, after = 0) {
      const current = { pathEnd, after, passed: false, reached: false, released: false, resume: null };
      hold = current;
      return {
        reached: () => current.reached,
        release: () => {
          current.released = true;
          current.resume?.();
          if (hold === current) hold = null;
        },
      };
    },
    close: () =>
      new Promise((closed) => {
        if (hold) {
          hold.released = true;
          hold.resume?.();
        }
        server.closeAllConnections();
        server.close(closed);
      }),
  };
}
