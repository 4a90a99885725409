import { create } from 'zustand';

export type TaskKind = 'install' | 'patch' | 'uninstall' | 'mod-install';

// The part every task of the queue shares.
export interface Task {
  readonly kind: TaskKind;
  taskUUID: string;
  taskTag: 'Korvash' | 'mod';
  profile: string;
  startedAt: Date | null;
  // Completes when the work is done; rejects with the core's error value.
  start(): Promise<void>;
  onFinish?: () => void;
  onError?: (error: unknown) => void;
  onCancel?: () => void;
}

// What the creator of a task hears of its end.
export type TaskHandlers = Pick<Task, 'onFinish' | 'onError' | 'onCancel'>;

interface TaskQueue {
  // In the order they were added; the first one is running or about to run.
  tasks: Task[];
  add: (task: Task) => void;
  remove: (task: Task) => void;
  // Takes out a first task that has run, and answers the one to run now.
  next: () => Task | undefined;
  findTask: (taskTag: Task['taskTag'], profile: string) => Task | undefined;
}

export const useTaskQueue = create<TaskQueue>((set, get) => ({
  tasks: [],
  add: (task) => set(({ tasks }) => (tasks.includes(task) ? {} : { tasks: [...tasks, task] })),
  remove: (task) => set(({ tasks }) => ({ tasks: tasks.filter((queued) => queued !== task) })),
  next: () => {
    const [first, ...rest] = get().tasks;
    if (first?.startedAt) set({ tasks: rest });
    return get().tasks[0];
  },
  findTask: (taskTag, profile) => findTask(get().tasks, taskTag, profile),
}));

export const firstTask = (queue: { tasks: Task[] }): Task | undefined => queue.tasks[0];

export function findTask(tasks: Task[], taskTag: Task['taskTag'], profile: string): Task | undefined {
  return tasks.find((task) => task.taskTag === taskTag && task.profile === profile);
}

// A task waits when it is queued behind the one that runs.
export const isWaiting = (tasks: Task[], task: Task | undefined) => !!task && tasks[0] !== task;
