// Moves what the page animates by script, the spinners and the progress fill's ease, from one clock.
//
// Drawing without a GPU, this WebKit repaints a running CSS animation in every frame whether or not
// its pixels change, and when two places change in one frame it repaints the rectangle around both:
// a spinner on the edition page's button and one in the sidebar's badge then repaint most of the
// window sixty times a second. So these move by script instead, and each frame moves one place, the
// places in turn: a frame repaints one place's pixels. With many places moving (a grid of pictures
// loading) a frame moves several, so that none waits more than a few frames.

const framesPerRound = 4;

// A mover draws its place as it stands at the time given, and answers whether it goes on moving.
export type Mover = (now: number) => boolean;

const places = new Map<object, Set<Mover>>();
let running = false;
let lastMoved = -1;

function moveNextPlaces(now: number) {
  const inTurn = [...places.entries()];
  if (inTurn.length === 0) {
    running = false;
    lastMoved = -1;
    return;
  }
  for (let moved = 0; moved < Math.ceil(inTurn.length / framesPerRound); moved++) {
    lastMoved = (lastMoved + 1) % inTurn.length;
    const [place, movers] = inTurn[lastMoved]!;
    for (const mover of movers) if (!mover(now)) movers.delete(mover);
    if (movers.size === 0) places.delete(place);
  }
  requestAnimationFrame(moveNextPlaces);
}

// Moves `mover` in the frames of `place` until it answers false or the returned function is called.
// Only what is drawn in one place belongs to one place: a frame that moves two apart repaints the
// rectangle around them.
export function keepMoving(place: object, mover: Mover): () => void {
  let movers = places.get(place);
  if (!movers) places.set(place, (movers = new Set()));
  movers.add(mover);
  if (!running) {
    running = true;
    requestAnimationFrame(moveNextPlaces);
  }
  return () => {
    const current = places.get(place);
    current?.delete(mover);
    if (current?.size === 0) places.delete(place);
  };
}
