import { create } from 'zustand';

// The part every task of the queue shares.
export interface Task {
  taskUUID: string;
  taskTag: 'Korvash' | 'mod';
  profile: string;
  startedAt: Date | null;
}

interface TaskQueue {
  // In the order they were added; the first one is running or about to run.
  tasks: Task[];
  add: (task: Task) => void;
  remove: (task: Task) => void;
}

export const useTaskQueue = create<TaskQueue>((set) => ({
  tasks: [],
  add: (task) => set(({ tasks }) => (tasks.includes(task) ? {} : { tasks: [...tasks, task] })),
  remove: (task) => set(({ tasks }) => ({ tasks: tasks.filter((queued) => queued !== task) })),
}));
