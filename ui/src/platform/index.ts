export { invoke, listen } from './bridge';
export { isCancelled } from './cancelled';
