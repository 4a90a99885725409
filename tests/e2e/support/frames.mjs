// How the window keeps up while the program works, seen from the page: the longest gap between the
// page's animation frames, and the longest wait for the answer to a command that the user-interface
// thread answers at once (`get_os`), asked once a frame. The page's frames come from the web process,
// which goes on drawing while the user-interface thread is held; the answer shows the hold, which is
// when the window stops repainting and handles no input.

// Starts recording, from now until `stopFrames`.
export const startFrames = (driver) =>
  driver.executeScript(`
    const frames = (window.__frames = { last: 0, longest: 0, count: 0, longestAnswer: 0, running: true });
    let asking = false;
    const ask = async () => {
      asking = true;
      const start = performance.now();
      await window.__KORVASH__.invoke('get_os', {});
      frames.longestAnswer = Math.max(frames.longestAnswer, performance.now() - start);
      asking = false;
    };
    const tick = (now) => {
      if (frames.last) frames.longest = Math.max(frames.longest, now - frames.last);
      frames.last = now;
      frames.count++;
      if (!asking) ask();
      if (frames.running) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);`);

// Ends recording: { longest, longestAnswer } in milliseconds, and the number of frames.
export const stopFrames = (driver) =>
  driver.executeScript(
    'window.__frames.running = false; const { longest, longestAnswer, count } = window.__frames; return { longest, longestAnswer, count };',
  );
