import { invoke } from './bridge';

// The core learns its folders from init and refuses most commands until then ("The launcher has not
// finished starting…"). While init runs, every other command waits for its answer, success or failure,
// and then goes out in the order it was sent; before init and after its answer they go out at once.
let initAnswer: Promise<void> | null = null;

export function sendInit(): Promise<null> {
  const reply = invoke<null>('init');
  const answered = reply.then(
    () => {},
    () => {},
  );
  initAnswer = answered;
  void answered.then(() => {
    if (initAnswer === answered) initAnswer = null;
  });
  return reply;
}

export function sendCommand<T>(command: string, args?: Record<string, unknown>): Promise<T> {
  return initAnswer ? initAnswer.then(() => invoke<T>(command, args)) : invoke<T>(command, args);
}
